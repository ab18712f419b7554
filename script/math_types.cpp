/*
 * Implements the arithmetic, text output and updates of the values that scripts and native code
 * share. Vectors blend component by component, a quaternion is set from Euler angles, and a matrix
 * is composed from translation, rotation and scale or applied to a vector. RectJs keeps a plain
 * rectangle beside two shared vectors, and its setters write both so that they agree until someone
 * writes to a vector directly.
 */
#include "script/math_types.h"

#include <cmath>
#include <limits>

#include "platform/text.h"
#include "render/base/log_print.h"
#include "render/base/node_transform.h"

namespace tervyn::qjs {
namespace {

// From 2 to 6 with t = 0.25 gives 4 * 0.25 + 2 = 3; t = 1.5 runs past the end and gives 8.
float mixed(float from, float to, double t) {
    return static_cast<float>(static_cast<double>(to - from) * t + from);
}

// The tolerance is absolute, about 1.2e-7. Neighbouring floats from 1 upwards are at least that
// far apart, so there only equal values pass; the slack matters for small fractions.
bool nearlyEqual(float a, float b) {
    return std::abs(a - b) < std::numeric_limits<float>::epsilon();
}

}  // namespace

Vector2 Vector2::mix(const Vector2& other, double t) const {
    return {mixed(x, other.x, t), mixed(y, other.y, t)};
}

std::string Vector2::toString() const {
    return formatText("Vec2  %f,%f", x, y);
}

Vector3 Vector3::mix(const Vector3& other, double t) const {
    return {mixed(x, other.x, t), mixed(y, other.y, t), mixed(z, other.z, t)};
}

std::string Vector3::toString() const {
    return formatText("Vec3  %f,%f,%f", x, y, z);
}

Vector4 Vector4::mix(const Vector4& other, double t) const {
    return {mixed(x, other.x, t), mixed(y, other.y, t), mixed(z, other.z, t), mixed(w, other.w, t)};
}

std::string Vector4::toString() const {
    return formatText("Vec4  %f,%f,%f,%f", x, y, z, w);
}

void RectJs::set(float x, float y, float width, float height) {
    setPosition(x, y);
    setSize(width, height);
}

void RectJs::setPosition(float x, float y) {
    rect_.x = x;
    rect_.y = y;
    // Written in place instead of being replaced, because a script may hold this vector from
    // getPosition and should see the new values.
    position_->set(x, y);
}

void RectJs::setSize(float width, float height) {
    rect_.width = width;
    rect_.height = height;
    size_->set(width, height);
}

bool RectJs::update(const Rect& rect) {
    // Compares with rect_ and not with the vectors. What a script wrote through them therefore
    // lasts until the incoming rectangle itself changes.
    if (nearlyEqual(rect.x, rect_.x) && nearlyEqual(rect.y, rect_.y) && nearlyEqual(rect.width, rect_.width) &&
        nearlyEqual(rect.height, rect_.height)) {
        return false;
    }
    set(rect.x, rect.y, rect.width, rect.height);
    return true;
}

std::string RectJs::toString() const {
    // Prints the vectors, so direct writes by a script show up here.
    return formatText("Rect xywh: %f,%f,%f,%f", position_->x, position_->y, size_->x, size_->y);
}

void Quaternionf::euler(const Vector3& degrees) {
    rotation = quaternionFromEulerDegrees(degrees.x, degrees.y, degrees.z, degrees.z);
}

std::string Quaternionf::toString() const {
    return formatText("Quaternion  %f,%f,%f,%f", rotation.x, rotation.y, rotation.z, rotation.w);
}

void Mat4f::TRS(const std::shared_ptr<Vector3>& translation, const std::shared_ptr<Quaternionf>& rotation,
                const std::shared_ptr<Vector3>& scale) {
    if (!translation && !rotation && !scale) {
        LogPrint(Severity::Error, kLogTag, "TRS failed, invalid parameters.");
    }
    constexpr Vec2 kPivot{0.5f, 0.5f};
    // The fallback scale is 1 on each axis, since a zero vector would flatten everything to a
    // point.
    matrix = ComputeNodeTransform(translation ? *translation : Vector3{}, rotation ? rotation->rotation : Quaternion{},
                                  scale ? *scale : Vector3{1, 1, 1}, kPivot);
}

// The matrix is stored by columns: row 0 is made of elements 0, 4, 8 and 12. The last column is
// weighted by w, so w = 1 adds it in full. The result is not divided by its w.
Vector4 Mat4f::transformVec4(const Vector4& vector) const {
    const auto row = [&](size_t r) {
        return matrix[r] * vector.x + matrix[4 + r] * vector.y + matrix[8 + r] * vector.z + matrix[12 + r] * vector.w;
    };
    return {row(0), row(1), row(2), row(3)};
}

Vector3 Mat4f::transformVec3(const Vector3& vector) const {
    // A w of 0 cancels elements 12 to 14. To move a point, call transformVec4 with w = 1.
    const Vector4 result = transformVec4({vector.x, vector.y, vector.z, 0});
    return {result.x, result.y, result.z};
}

std::string Mat4f::toString() const {
    const auto row = [&](size_t r) {
        return formatText("%f,%f,%f,%f", matrix[r], matrix[4 + r], matrix[8 + r], matrix[12 + r]);
    };
    return "Mat4: \n[" + row(0) + "\n" + row(1) + "\n" + row(2) + "\n" + row(3) + "]\n";
}

}  // namespace tervyn::qjs
