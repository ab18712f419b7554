/*
 * Prepares a context for effect scripts and turns script source into controllers.
 * loadInternalModule registers the console and the native classes, evaluates the tween module and
 * merges both modules into one global object. createTransformCtrl then evaluates a script under a
 * unique module name, constructs the exported class and wraps the instance. Script work goes
 * through Context::run, whose result or failure callback tells whether it succeeded.
 */
#include "script/js_engine.h"

#include <atomic>

#include "platform/text.h"
#include "render/base/log_print.h"
#include "script/classes/classes.h"
#include "script/embedded.h"

namespace tervyn::qjs {
namespace {

constexpr int kScriptInterfaceVersion = 2;
constexpr std::string_view kDefaultClassName = "Transform";
// The tween module is spread last, so its export wins where both modules have the same name.
// Native code relies on the global too: normal_filter.cpp looks up Tervyn.objectToArray.
constexpr std::string_view kGlueScript =
    "import * as qz from 'Tervyn.mjs'; import  * as tw from 'TervynTween.mjs'; globalThis.Tervyn = { ...qz,...tw };";

void addNativeModule(Context& context) {
    Context::Module& module = context.addModule("Tervyn.mjs");
    const auto getVersion = [](const Call& call) { return call.context().newNumber(kScriptInterfaceVersion); };
    module.add("getVersion", context.newFunction("getVersion", 0, getVersion));
    registerMathClasses(context, module);
    registerFilterClasses(context);
    registerCVResult(context, module);
    registerTextConfigClasses(context, module);
    registerTextFilterClasses(context);
}

// Gives "Transform_0", then "Transform_1", so instances of one class do not collide. The counter
// is shared by all engines in the process and is atomic because they may run on different threads.
std::string uniqueModuleName(std::string_view className) {
    static std::atomic<uint32_t> counter = 0;
    return std::string(className) + "_" + std::to_string(counter++);
}

}  // namespace

void JsEngine::loadInternalModule() {
    context_->run(
        [&] {
            registerConsole(*context_);
            addNativeModule(*context_);
            context_->evaluateModule("TervynTween.mjs", embedded::kTweenModule);
            // Comes last because it imports both modules by name.
            context_->evaluateModule("<import>", kGlueScript);
        },
        [] { LogPrint(Severity::Warning, kScriptLogTag, "loadInternalModule failed"); });
}

std::shared_ptr<TransformCtrl> JsEngine::createTransformCtrl(std::string_view source, std::string_view className,
                                                             const std::string& subfolder) {
    if (source.empty()) return nullptr;
    // Export names are case-sensitive, so "transform" or "TRANSFORM" is rewritten to the exact
    // default name. Other names are looked up as given.
    if (className.empty() || equalsIgnoringCase(className, kDefaultClassName)) className = kDefaultClassName;
    const std::string moduleName = uniqueModuleName(className);
    const std::string modulePath = subfolder.empty() ? moduleName : subfolder + "/" + moduleName;

    std::shared_ptr<TransformCtrl> controller;
    const bool created = context_->run([&] {
        const Value instance = context_->evaluateModule(modulePath, source).get("exports").get(className).construct();
        // The global keeps the instance reachable from scripts under the bare module name, without
        // the subfolder.
        context_->global().set(moduleName, instance);
        controller = std::make_shared<TransformCtrl>(context_, instance);
    });
    return created ? controller : nullptr;
}

}  // namespace tervyn::qjs
