/*
 * Gives each pass of a package its own running instance of the package's script. loadPackageScript
 * reads the source once, deciphers it if it does not look like plain text, then creates and starts
 * a controller for one pass after the other. The instances have separate contexts but share one
 * runtime, which the GL context's state keeps alive between packages. The passes must already
 * exist.
 */
#include "effects/package/package_script.h"

#include <filesystem>

#include "effects/package/effect_pass.h"
#include "effects/package/pass_reader.h"
#include "effects/package/shader_param_callback.h"
#include "platform/cipher.h"
#include "platform/files.h"
#include "render/base/log_print.h"
#include "render/context/opengl_ctx.h"
#include "script/js_engine.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr int32_t kScriptUnreadable = errorCodeAt(6527, ErrorKind::Invalid);
constexpr int32_t kScriptUndecipherable = errorCodeAt(6534, ErrorKind::Invalid);
constexpr int32_t kScriptFailed = errorCodeAt(6572, ErrorKind::Invalid);

// Animations come and go; starting the engine anew for each of them would cost a frame.
struct KeptRuntime {
    std::shared_ptr<qjs::Runtime> runtime = qjs::Runtime::current();
};

// The file's name up to its first dot.
std::string classNameOf(const std::string& path) {
    // "fade.min.js" gives "fade"; a name without a dot gives an empty class name.
    const std::string file = std::filesystem::path(path).filename();
    return file.find('.') == std::string::npos ? "" : file.substr(0, file.find('.'));
}

std::shared_ptr<qjs::TransformCtrl> instantiate(OpenglCtx& ctx, const std::string& folder, const std::string& source,
                                                const std::string& path) {
    qjs::JsEngine engine(std::make_shared<qjs::Context>(ctx.state<KeptRuntime>().runtime, folder));
    engine.loadInternalModule();
    // For the folder "/fx/a/" and the file "/fx/a/js/fade.js" this is "js"; a file in the folder
    // itself gives an empty one.
    const std::string subfolder = std::filesystem::path(path).lexically_relative(folder).parent_path();
    return engine.createTransformCtrl(source, classNameOf(path), subfolder);
}

void startScript(const OpenglCtx& ctx, FilterProgram& program, double seconds) {
    EffectPass& pass = *program.pass;
    const auto width = static_cast<float>(ctx.outputSize.width);
    const auto height = static_cast<float>(ctx.outputSize.height);
    // The callback, the sizes and the duration are in place before start, which gets only a raw
    // pointer. The pass must therefore keep the callback for as long as the controller can call
    // it.
    pass.callback = std::make_unique<QZShaderParamCallBack>(program);
    pass.controller->setScreenSize(width, height);
    pass.controller->setTextureRect(0, 0, width, height);
    pass.controller->setDuration(static_cast<float>(seconds > 0 ? seconds : kDefaultEffectSeconds));
    pass.controller->start(pass.callback.get());
}

}  // namespace

int32_t loadPackageScript(OpenglCtx& ctx, FilterProgram& first, const std::string& folder, const std::string& name,
                          double seconds) try {
    const auto path = packageFile(folder, name);
    auto source = path ? readFile(*path, qjs::kMaxScriptSize) : std::nullopt;
    if (!source || source->empty()) return kScriptUnreadable;
    // A source that contains "exports" counts as plain text and is used as it stands.
    if (source->find("exports") == std::string::npos) source = NkCipherDecrypt2(*source);
    if (!source) return kScriptUndecipherable;

    for (FilterProgram* program : passesOf(first)) {
        program->pass->controller = instantiate(ctx, folder, *source, *path);
        // The passes before the failing one keep the scripts already started for them.
        if (!program->pass->controller) return kScriptFailed;
        startScript(ctx, *program, seconds);
    }
    return kOk;
} catch (const std::runtime_error& error) {
    LogPrint(Severity::Error, qjs::kScriptLogTag, "%s", error.what());
    return errorCode(ErrorKind::StepFailed);
}

}  // namespace tervyn
