/*
 * Opens shared libraries through the dynamic loader and ties each handle to a Module, which closes
 * it when destroyed.
 */
#include "platform/module.h"

#include <dlfcn.h>

#include "platform/system.h"

namespace tervyn {

Module Module::loadBesideLibrary(std::string_view name) {
    std::filesystem::path path = libraryFolder() / name;
    return loadSystemLibrary(path.replace_filename("lib" + path.stem().string() + ".so"));
}

Module Module::loadSystemLibrary(const std::string& fileName) {
    Module module;
    // RTLD_NOW makes an unresolved function fail here, not at its first call; RTLD_LOCAL keeps the
    // symbols from libraries loaded later.
    module.handle_.reset(dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL));
    return module;
}

void* Module::findSymbol(const char* name) const {
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

void Module::Unloader::operator()(void* handle) const {
    dlclose(handle);
}

}  // namespace tervyn
