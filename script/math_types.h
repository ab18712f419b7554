#pragma once

// The values behind the script classes Vec2, Vec3, Vec4, Rect, Quaternion and Mat4. Scripts and native
// code share them through shared owners.

#include <memory>
#include <string>

#include "render/base/geometry.h"
#include "render/base/mat4.h"
#include "render/base/quaternion.h"

namespace tervyn::qjs {

struct Vector2 {
    float x = 0;
    float y = 0;

    // `t` is not clamped.
    Vector2 mix(const Vector2& other, double t) const;
    Vector2 add(const Vector2& other) const { return {x + other.x, y + other.y}; }
    void set(float newX, float newY) { *this = {newX, newY}; }
    std::string toString() const;

    operator Vec2() const { return {x, y}; }
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    Vector3 mix(const Vector3& other, double t) const;
    Vector3 add(const Vector3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    void set(float newX, float newY, float newZ) { *this = {newX, newY, newZ}; }
    std::string toString() const;

    operator Vec3() const { return {x, y, z}; }
};

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    Vector4 mix(const Vector4& other, double t) const;
    Vector4 add(const Vector4& other) const { return {x + other.x, y + other.y, z + other.z, w + other.w}; }
    void set(float newX, float newY, float newZ, float newW) { *this = {newX, newY, newZ, newW}; }
    std::string toString() const;
};

inline std::shared_ptr<Vector2> newVector(float x, float y) {
    return std::make_shared<Vector2>(x, y);
}

inline std::shared_ptr<Vector3> newVector(float x, float y, float z) {
    return std::make_shared<Vector3>(x, y, z);
}

// A rectangle with two vectors that mirror its position and size. Scripts get the mirrors themselves,
// so writing through one changes mirrored() but not rect().
class RectJs {
public:
    RectJs(float x, float y, float width, float height) { set(x, y, width, height); }
    explicit RectJs(const Rect& rect) : RectJs(rect.x, rect.y, rect.width, rect.height) {}
    RectJs(const RectJs&) = delete;
    RectJs& operator=(const RectJs&) = delete;

    void set(float x, float y, float width, float height);
    void setPosition(float x, float y);
    void setSize(float width, float height);
    // Takes `rect` unless it is within a float's epsilon of the present one; true when it did.
    bool update(const Rect& rect);

    const Rect& rect() const { return rect_; }
    Rect mirrored() const { return {position_->x, position_->y, size_->x, size_->y}; }
    std::shared_ptr<Vector2> getPosition() const { return position_; }
    std::shared_ptr<Vector2> getSize() const { return size_; }
    std::string toString() const;

private:
    Rect rect_;
    std::shared_ptr<Vector2> position_ = newVector(0, 0);
    std::shared_ptr<Vector2> size_ = newVector(0, 0);
};

struct Quaternionf {
    Quaternion rotation;

    void euler(const Vector3& degrees);
    std::string toString() const;
};

struct Mat4f {
    Mat4 matrix;

    void setIdentity() { matrix = {}; }
    // Scales and rotates about (0.5, 0.5), then moves. An empty operand changes nothing.
    void TRS(const std::shared_ptr<Vector3>& translation, const std::shared_ptr<Quaternionf>& rotation,
             const std::shared_ptr<Vector3>& scale);
    Vector4 transformVec4(const Vector4& vector) const;
    // A direction: the translation does not apply.
    Vector3 transformVec3(const Vector3& vector) const;
    std::string toString() const;
};

}  // namespace tervyn::qjs
