/*
 * Drives the hooks of one script instance. A changed size, rectangle or letter count marks a start
 * as pending, start calls onStart and clears the mark on success, and seek calls onSeek and then
 * applies the filters. Hook calls go through run, which lets go of the script once its context has
 * stopped, after which run only reports failure. Because seek unbinds the label when it ends, a
 * label has to be bound again before the next one.
 */
#include "script/transform_ctrl.h"

#include "render/base/log_print.h"
#include "script/js_engine.h"
#include "script/runtime/binding.h"

namespace tervyn::qjs {

// The context must not be null, as the compose context is built from it. Members are initialised
// in the order of their declaration, so context_ is already set by then.
TransformCtrl::TransformCtrl(std::shared_ptr<Context> context, Value instance)
    : context_(std::move(context)),
      composeContext_(std::make_shared<ComposeContext>(*context_)),
      instance_(std::move(instance)) {}

TransformCtrl::~TransformCtrl() {
    composeContext_->close();
}

void TransformCtrl::setScreenSize(float width, float height) {
    Vector2& size = *composeContext_->screenSize;
    if (size.x == width && size.y == height) return;
    size.set(width, height);
    startPending_ = true;
}

void TransformCtrl::setTextureRect(float x, float y, float width, float height) {
    if (composeContext_->textureRect->update({x, y, width, height})) startPending_ = true;
}

void TransformCtrl::bindTextLabel(LabelAnimInterface* label) {
    if (composeContext_->bindTextLabel(label)) startPending_ = true;
}

void TransformCtrl::setDuration(float seconds) {
    // The duration starts as NaN, which equals nothing, so the first call gets past this test even
    // with 0.
    if (seconds == duration_) return;
    // The value is wrapped inside the body, which run skips once the context is gone; outside it,
    // context_ could be null here.
    run([&] { callHook("setDuration", {wrap(*context_, seconds)}); },
        [&] { LogPrint(Severity::Warning, kScriptLogTag, "setDuration failed,%f", seconds); });
    // Stored even after a failure, so a repeated call with the same value does not call the hook
    // again.
    duration_ = seconds;
}

bool TransformCtrl::start(ShaderParamCallBack* shaderParams) {
    if (!startPending_) return true;
    composeContext_->shaderParams = shaderParams;
    startPending_ = !run([&] { callHook("onStart", {wrap(*context_, composeContext_)}); },
                         [] { LogPrint(Severity::Warning, kScriptLogTag, "onStart failed"); });
    return !startPending_;
}

bool TransformCtrl::seek(float time) {
    const bool applied = run(
        [&] {
            callHook("onSeek", {wrap(*context_, time), wrap(*context_, composeContext_)});
            composeContext_->applyFilters();
        },
        [&] { LogPrint(Severity::Warning, kScriptLogTag, "onSeek failed,%f", time); });
    // Hooks also run between frames, when the label may be gone.
    composeContext_->unbindTextLabel();
    return applied;
}

void TransformCtrl::clear() {
    run([&] { callHook("onClear", {}); });
}

// A stopped script gives up its memory at once, which would otherwise count against the thread's other scripts.
bool TransformCtrl::run(const std::function<void()>& body, const std::function<void()>& onFailure) {
    if (!context_) return false;
    const bool succeeded = context_->run(body, onFailure);
    if (context_->stopped()) {
        // The script's values are given up before the context they belong to.
        composeContext_->close();
        instance_.reset();
        context_.reset();
    }
    return succeeded;
}

// Call this only from a body given to run: instance_ is emptied together with context_, and run
// tests the latter.
void TransformCtrl::callHook(const char* name, std::initializer_list<Value> arguments) const {
    instance_->get(name).call(*instance_, arguments);
}

}  // namespace tervyn::qjs
