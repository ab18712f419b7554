// Compiling, importing and running modules.

#include "platform/files.h"
#include "script/runtime/spidermonkey.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Modules.h>
#include <js/Promise.h>
#include <js/SourceText.h>

#include <filesystem>

namespace tervyn::qjs {
namespace {

// A module's private value is its name.
Value compileModule(Context& context, const std::string& name, std::string_view source) {
    JSContext* cx = context.state().cx;
    const std::u16string units = decodeLeniently(cx, source);
    JS::SourceText<char16_t> text;
    // Borrowed leaves the buffer with `units`, which has to live until CompileModule has returned.
    require(text.init(cx, units.data(), units.size(), JS::SourceOwnership::Borrowed));
    JS::CompileOptions options(cx);
    options.setFileAndLine(name.c_str(), 1);

    Value module = rootedObject(context, JS::CompileModule(cx, options, text));
    const Value privateValue = context.newString(name);
    // resolveModule gets this name back as `importer` and fillImportMeta as `moduleName`; relative
    // imports and native exports both depend on it.
    JS::SetModulePrivate(&handleOf(module).toObject(), handleOf(privateValue));
    // Registered before its imports are resolved, so two files that import each other find the
    // existing entry instead of compiling each other without end. Compiling the same name again
    // replaces the entry.
    context.state().modules.insert_or_assign(name, module);
    return module;
}

// The engine has no native modules: the exports enter a generated one through `import.meta`.
Value compileNativeModule(Context& context, const std::string& name, const Context::Module& module) {
    // Exports a and b give `export const {a,b,} = import.meta;`. The trailing comma is legal in a
    // destructuring pattern, and so is an empty one. Names are pasted in unchanged, so each must
    // be a valid identifier for a `const`.
    std::string source = "export const {";
    for (const auto& [exportName, value] : module.exports()) {
        source += exportName + ",";
    }
    return compileModule(context, name, source + "} = import.meta;");
}

// "./a.js" and "../a.js" start at the importing file, any other name at the package folder.
Value importFile(Context& context, const std::string& importer, const std::string& specifier) {
    Context::State& state = context.state();
    const std::filesystem::path start =
        specifier.starts_with('.') ? std::filesystem::path(importer).parent_path() : std::filesystem::path();
    // From "lib/a.js", "../b.js" becomes "lib/../b.js" and then "b.js"; a plain "b.js" gives the
    // same. Normalizing before the lookup lets all these spellings share one module, whose state
    // would otherwise be duplicated.
    const std::string name = (start / withForwardSlashes(specifier)).lexically_normal().string();
    if (const auto known = state.modules.find(name); known != state.modules.end()) {
        return known->second;
    }
    const auto path = state.packageFolder.empty() ? std::nullopt : pathInside(state.packageFolder, name);
    const auto source = path ? readFile(*path, kMaxScriptSize) : std::nullopt;
    if (!source) {
        context.throwTypeError("could not load module '" + specifier + "'");
    }
    return compileModule(context, name, *source);
}

// Tries compiled modules, then native ones, then files, so a native module is preferred to a file
// that has not been loaded yet. This lookup takes the specifier as written; importFile repeats it
// with the normalized path.
Value importModule(Context& context, const std::string& importer, const std::string& specifier) {
    Context::State& state = context.state();
    if (const auto known = state.modules.find(specifier); known != state.modules.end()) {
        return known->second;
    }
    if (const auto native = state.nativeModules.find(specifier); native != state.nativeModules.end()) {
        return compileNativeModule(context, specifier, native->second);
    }
    return importFile(context, importer, specifier);
}

// Called by the engine while ModuleInstantiate links imports. If the body throws, calledByEngine
// leaves the exception pending and `module` stays null, which tells the engine that resolving
// failed.
JSObject* resolveModule(JSContext* cx, JS::HandleValue importer, JS::HandleObject request) {
    JS::RootedObject module(cx);
    calledByEngine(cx, [&](Context& context) {
        JSString* specifier = JS::GetModuleRequestSpecifier(cx, request);
        require(specifier != nullptr);
        const std::string name = rooted(context, JS::StringValue(specifier)).toString();
        module = &handleOf(importModule(context, rooted(context, importer).toString(), name)).toObject();
    });
    return module;
}

// Supplies the values that the source from compileNativeModule destructures. For a name that is
// not in nativeModules, `import.meta` is left as the engine made it.
bool fillImportMeta(JSContext* cx, JS::HandleValue moduleName, JS::HandleObject meta) {
    return calledByEngine(cx, [&](Context& context) {
        const auto& nativeModules = context.state().nativeModules;
        if (const auto native = nativeModules.find(rooted(context, moduleName).toString());
            native != nativeModules.end()) {
            for (const auto& [name, value] : native->second.exports()) {
                rootedObject(context, meta).set(name, value);
            }
        }
    });
}

// A throw at a module's top level only rejects the promise of its evaluation.
void requireFulfilled(Context& context, JS::HandleValue evaluation) {
    JSContext* cx = context.state().cx;
    const JS::RootedObject promise(cx, &evaluation.toObject());
    switch (JS::GetPromiseState(promise)) {
        case JS::PromiseState::Fulfilled: return;
        // The runtime's job queue discards promise jobs, so a module suspended at an `await` would
        // never resume.
        case JS::PromiseState::Pending: context.throwTypeError("a module cannot await at its top level");
        case JS::PromiseState::Rejected:
            // Makes the rejection reason the pending exception again, so callers see a throw in a
            // module like one in a function.
            JS_SetPendingException(cx, handleOf(rooted(context, JS::GetPromiseResult(promise))));
            throw exception(kGotException);
    }
}

}  // namespace

void installModuleHooks(JSContext* cx) {
    JS::SetModuleResolveHook(JS_GetRuntime(cx), resolveModule);
    JS::SetModuleMetadataHook(JS_GetRuntime(cx), fillImportMeta);
}

// A name that is already taken throws kCreateModule and leaves the first module untouched. The
// returned reference stays valid while more modules are added, because map nodes do not move.
Context::Module& Context::addModule(const std::string& name) {
    const auto [entry, added] = state_->nativeModules.try_emplace(name);
    require(added, kCreateModule);
    return entry->second;
}

Value Context::evaluateModule(const std::string& name, std::string_view source) {
    JSContext* cx = state_->cx;
    const JS::RootedObject module(cx, &handleOf(compileModule(*this, name, source)).toObject());
    JS::RootedValue evaluation(cx);
    // Instantiating pulls in the imports through resolveModule and must succeed before anything is
    // evaluated.
    require(JS::ModuleInstantiate(cx, module) && JS::ModuleEvaluate(cx, module, &evaluation));
    requireFulfilled(*this, evaluation);
    return rootedObject(*this, JS::GetModuleNamespace(cx, module));
}

}  // namespace tervyn::qjs
