/*
 * Carries one filter's state from its script to the host. Calls such as enableMacro and
 * enableWriting go to the host at once, while apply sends the shader switch, the geometry and then
 * the script object's properties as uniforms under the filter's name. The code allows for a null
 * host, for which apply does nothing and the getters give an empty result. Values other than plain
 * numbers are converted by a script function, so that work needs a usable script context.
 */
#include "script/normal_filter.h"

#include <array>

#include "platform/text.h"

namespace tervyn::qjs {
namespace {

// Looked up at every use, because a script may put a conversion of its own in its place.
std::vector<float> objectToArray(const Value& value) {
    Context& context = value.context();
    return context.global().get("Tervyn").get("objectToArray").call(context.undefined(), {value}).toFloats();
}

}  // namespace

tervyn::Value NormalFilter::getConfiguration(const std::string& key) const {
    return host() != nullptr ? host()->getConfiguration(name_, key) : tervyn::Value();
}

std::shared_ptr<Transform> NormalFilter::getComponent(const std::string& component) {
    if (component != "Transform") return nullptr;
    // Kept after the first request, so the object that the script edits is the one that
    // sendGeometry reads. Filters that never ask for it send default matrices.
    if (!transform_) transform_ = std::make_shared<Transform>();
    return transform_;
}

void NormalFilter::enableMacro(const std::string& macro, const Value& value) {
    const std::vector<float> floats = objectToArray(value);
    // Just the first float counts: of 3 and 5 the host gets 3. An empty conversion enables
    // nothing.
    if (host() != nullptr && !floats.empty()) host()->enableMacro(name_, macro, floats.front());
}

void NormalFilter::enableCVResult(bool enabled) {
    if (host() != nullptr) host()->enableCVResult(enabled);
}

void NormalFilter::enableWriting(bool enabled, int32_t mode) {
    if (host() != nullptr) host()->enableWriting(enabled, mode);
    // Remembered even without a host, because getWritingTouchPoint checks it before asking for a
    // point.
    writingEnabled_ = enabled;
}

std::shared_ptr<Vector2> NormalFilter::getWritingTouchPoint() {
    Vec2 point;
    if (!writingEnabled_ || host() == nullptr || !host()->getWritingTouchPoint(writingProgress, point)) return nullptr;
    // One vector serves all later calls, so a script that keeps it sees it move with the pen.
    if (!writingTouchPoint_) writingTouchPoint_ = newVector(0, 0);
    writingTouchPoint_->set(point.x, point.y);
    return writingTouchPoint_;
}

std::string NormalFilter::description() const {
    return formatText("Filter name %s  this: %p", name_.c_str(), static_cast<const void*>(this));
}

void NormalFilter::apply(const Value& scriptObject) {
    if (host() == nullptr) return;
    // The default and text filters skip the switch but still send their geometry and properties.
    if (name_ != kDefaultFilterName && name_ != kTextFilterName) host()->switchShader(name_, visible);
    sendGeometry();
    sendProperties(scriptObject);
}

void NormalFilter::sendGeometry() {
    // mirrored() picks up what a script wrote through the position and size vectors. A filter
    // without a rectangle of its own uses the context's textureRect, and then sends no "original"
    // uniform.
    const Rect reference = (original ? original : composeContext_->textureRect)->mirrored();
    const Mat4 source = transform_ ? transform_->srcMatrix() : Mat4{};
    const Matrix3 target = transform_ ? transform_->targetMatrix(reference, *composeContext_->screenSize) : Matrix3{};
    host()->setUniform(name_, "srcMatrix", source.m);
    host()->setUniform(name_, "targetMatrix", target.m);
    if (original) {
        host()->setUniform(name_, "original", std::array{reference.x, reference.y, reference.width, reference.height});
    }
}

void NormalFilter::sendProperties(const Value& scriptObject) {
    for (const std::string& property : scriptObject.keys()) {
        const Value value = scriptObject.get(property);
        // A number such as 0.5 goes out as a one-element list without a call into the script;
        // other values pass through objectToArray.
        host()->setUniform(name_, property, value.isNumber() ? std::vector{value.toFloat()} : objectToArray(value));
    }
}

}  // namespace tervyn::qjs
