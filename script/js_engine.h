#pragma once

#include <memory>
#include <string_view>

#include "script/runtime/context.h"
#include "script/transform_ctrl.h"

namespace tervyn::qjs {

inline constexpr const char* kScriptLogTag = "Tervyn(jse)";

// Sets a context up for effect scripts and makes their instances.
class JsEngine {
public:
    explicit JsEngine(std::shared_ptr<Context> context) : context_(std::move(context)) {}

    // Adds "Tervyn.mjs" and "TervynTween.mjs" and merges them into the global `Tervyn`. Once per
    // context; a failure is logged, and scripts then fail where they miss something.
    void loadInternalModule();

    // Runs `source` as a module and constructs `exports[className]`, by default `exports.Transform`.
    // Null, with the script's error logged, when any of that fails. `subfolder` is where in its
    // package the script lies, which its relative imports start from.
    std::shared_ptr<TransformCtrl> createTransformCtrl(std::string_view source, std::string_view className,
                                                       const std::string& subfolder = {});

private:
    std::shared_ptr<Context> context_;
};

}  // namespace tervyn::qjs
