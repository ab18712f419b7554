#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "script/compose_context.h"

namespace tervyn::qjs {

// The native handle of one script instance, through which renderers drive its hooks frame by frame.
// A hook that fails is logged and leaves no exception. Its thread is that of the script's runtime.
class TransformCtrl {
public:
    TransformCtrl(std::shared_ptr<Context> context, Value instance);
    TransformCtrl(const TransformCtrl&) = delete;
    TransformCtrl& operator=(const TransformCtrl&) = delete;
    ~TransformCtrl();

    // A change of either makes the next start() call `onStart` again.
    void setScreenSize(float width, float height);
    void setTextureRect(float x, float y, float width, float height);
    // The label (or none) that the "text" filter animates in the coming seek(), and must outlive it.
    // Another number of letters makes the next start() call `onStart` again.
    void bindTextLabel(LabelAnimInterface* label);

    // Reaches the script only when the value has changed.
    void setDuration(float seconds);
    // Calls `onStart` when it is due. `shaderParams` must outlive the controller. False when the hook
    // failed; it is then tried again by the next call.
    bool start(ShaderParamCallBack* shaderParams);
    // Calls `onSeek` and, when that returns, applies the filters. False when either failed.
    bool seek(float time);
    void clear();

    ComposeContext& composeContext() { return *composeContext_; }

private:
    bool run(const std::function<void()>& body, const std::function<void()>& onFailure = {});
    void callHook(const char* name, std::initializer_list<Value> arguments) const;

    // Null once the script has been stopped. First, so that it outlives every script value below.
    std::shared_ptr<Context> context_;
    std::shared_ptr<ComposeContext> composeContext_;
    std::optional<Value> instance_;
    float duration_ = std::numeric_limits<float>::quiet_NaN();
    bool startPending_ = true;
};

}  // namespace tervyn::qjs
