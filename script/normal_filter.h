#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "script/compose_context.h"
#include "script/transform.h"

namespace tervyn::qjs {

inline constexpr std::string_view kDefaultFilterName = "default";
inline constexpr std::string_view kTextFilterName = "text";

// One shader pass as a script sees it. Whatever needs the host does nothing before the first start.
class NormalFilter {
public:
    NormalFilter(std::shared_ptr<ComposeContext> composeContext, std::string name)
        : composeContext_(std::move(composeContext)), name_(std::move(name)) {}
    virtual ~NormalFilter() = default;

    tervyn::Value getConfiguration(const std::string& key) const;
    // "Transform" is the only component.
    std::shared_ptr<Transform> getComponent(const std::string& component);
    void enableMacro(const std::string& macro, const Value& value);
    void enableCVResult(bool enabled);
    void enableWriting(bool enabled, int32_t mode);
    // The pen's position at `writingProgress`; every call gives the same vector.
    std::shared_ptr<Vector2> getWritingTouchPoint();

    virtual std::string description() const;
    // Once a frame: sends the matrices, `original` and every property that the script stored on the
    // filter's object to the host as uniforms.
    virtual void apply(const Value& scriptObject);

    float writingProgress = 0;
    std::shared_ptr<RectJs> original;
    bool visible = true;

protected:
    ComposeContext& composeContext() const { return *composeContext_; }
    ShaderParamCallBack* host() const { return composeContext_->shaderParams; }
    const Transform* transform() const { return transform_.get(); }

private:
    void sendGeometry();
    void sendProperties(const Value& scriptObject);

    std::shared_ptr<ComposeContext> composeContext_;
    std::string name_;
    std::shared_ptr<Transform> transform_;
    std::shared_ptr<Vector2> writingTouchPoint_;
    bool writingEnabled_ = false;
};

}  // namespace tervyn::qjs
