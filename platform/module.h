#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tervyn {

// A shared library loaded at run time. It is empty when loading failed, and its functions live as long as it does.
class Module {
public:
    Module() = default;

    // Loads one of the modules beside the library: "Ossavel/Mattora.dll" is Ossavel/libMattora.so.
    static Module loadBesideLibrary(std::string_view name);
    // Loads a library of the system, such as "libcuda.so.1", from the loader's search path.
    static Module loadSystemLibrary(const std::string& fileName);

    explicit operator bool() const { return handle_ != nullptr; }

    // Null when there is no such function.
    template <typename Function>
    Function* find(const char* name) const {
        return reinterpret_cast<Function*>(findSymbol(name));
    }

private:
    struct Unloader {
        void operator()(void* handle) const;
    };

    void* findSymbol(const char* name) const;

    std::unique_ptr<void, Unloader> handle_;
};

}  // namespace tervyn
