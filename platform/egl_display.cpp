/*
 * Finds an EGL display that works and shares it among its holders. Without a window the GPU
 * devices are tried before Mesa's surfaceless platform; with one, only X11 is. Each success adds
 * an entry to a process-wide list, and each destructor takes one away and terminates the display
 * when none is left. Both hold the list's mutex throughout, so no display is terminated between
 * another holder's initialisation and its entry.
 */
#include "platform/egl_display.h"

#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace tervyn {
namespace {

// eglInitialize and eglTerminate are not counted, so we list a display once for each of its users.
struct DisplayUsers {
    std::mutex mutex;
    std::vector<EGLDisplay> displays;
};

DisplayUsers& users() {
    static auto* instance = new DisplayUsers;  // outlives the threads that run while the process exits
    return *instance;
}

template <typename Function>
Function extension(const char* name) {
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

std::vector<EGLDisplay> gpuDisplays() {
    const auto queryDevices = extension<PFNEGLQUERYDEVICESEXTPROC>("eglQueryDevicesEXT");
    const auto queryString = extension<PFNEGLQUERYDEVICESTRINGEXTPROC>("eglQueryDeviceStringEXT");
    constexpr EGLint kMostDevices = 16;
    EGLDeviceEXT devices[kMostDevices];
    EGLint count = 0;
    // Without the device extensions the list is empty, and the surfaceless display is the only
    // candidate left.
    if (!queryDevices || !queryString || !queryDevices(kMostDevices, devices, &count)) return {};

    std::vector<EGLDisplay> displays;
    for (EGLint i = 0; i < count; ++i) {
        const char* extensions = queryString(devices[i], EGL_EXTENSIONS);
        // Software devices are passed over here, so that they do not come before a later GPU.
        if (extensions && std::strstr(extensions, "EGL_MESA_device_software")) continue;
        displays.push_back(eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr));
    }
    return displays;
}

std::vector<EGLDisplay> candidateDisplays(WindowHandle window) {
    if (window) {
        void* connection = windowSystemConnection();
        // No connection means no candidates, so acquire returns null and does not fall back to a
        // display that cannot show the window.
        if (!connection) return {};
        return {eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, connection, nullptr)};
    }
    std::vector<EGLDisplay> displays = gpuDisplays();
    displays.push_back(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
    return displays;
}

// eglTerminate unloads Mesa's driver, which loses the memory that its globals hold and makes the next start slow.
void keepDriversLoaded() {
    std::vector<std::string> modules;
    const auto collect = [](dl_phdr_info* module, size_t, void* names) {
        // The names are copied, and the libraries are opened only after the walk over the loaded
        // modules has ended.
        static_cast<std::vector<std::string>*>(names)->emplace_back(module->dlpi_name);
        return 0;
    };
    dl_iterate_phdr(collect, &modules);
    for (const std::string& path : modules) {
        if (!path.ends_with("_dri.so")) continue;
        // RTLD_NOLOAD finds only a driver that is already loaded, and RTLD_NODELETE pins it. The
        // dlclose gives back this handle, and the driver stays.
        if (void* driver = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(driver);
    }
}

bool initialise(EGLDisplay display) {
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    // This follows eglInitialize, which loads the driver, and comes before the eglTerminate below
    // could unload it.
    keepDriversLoaded();
    EGLint configurations = 0;
    // A display that offers no configurations cannot be drawn with, so it is given up and the next
    // candidate gets its turn.
    if (eglGetConfigs(display, nullptr, 0, &configurations) && configurations > 0) return true;
    eglTerminate(display);
    return false;
}

}  // namespace

std::shared_ptr<EglDisplay> EglDisplay::acquire(WindowHandle window) {
    std::lock_guard lock(users().mutex);
    for (EGLDisplay display : candidateDisplays(window)) {
        if (!initialise(display)) continue;
        users().displays.push_back(display);
        return std::shared_ptr<EglDisplay>(new EglDisplay(display));
    }
    return nullptr;
}

EglDisplay::~EglDisplay() {
    std::lock_guard lock(users().mutex);
    auto& displays = users().displays;
    // Erases a single entry, not all equal ones. With two holders of one display the first to go
    // leaves a count of 1, and the second brings it to 0 and terminates.
    displays.erase(std::ranges::find(displays, handle_));
    if (std::ranges::count(displays, handle_) == 0) eglTerminate(handle_);
}

}  // namespace tervyn
