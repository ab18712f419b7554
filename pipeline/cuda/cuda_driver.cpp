/*
 * Opens the CUDA driver library at run time and fills a table of function pointers from it. The
 * entry points in kCudaEntryPoints are looked up first, so a library that lacks one of them is
 * refused before any pointer is set.
 */
#include "pipeline/cuda/cuda_driver.h"

#include "core/log.h"
#include "pipeline/cuda/cuda_entry_points.h"

namespace tervyn {
namespace {

constexpr const char* kDriverFile = "libcuda.so.1";

std::nullopt_t cannotLoad(const char* name) {
    QZLogPrint(SdkLogLevel::Warning, "Cannot load %s\n", name);
    return std::nullopt;
}

// The type comes from the pointer's declaration in CudaDriver, and nothing compares it with the
// library. A missing name is not reported here, so one added below belongs in kCudaEntryPoints
// too.
template <typename Function>
void resolve(const Module& module, Function*& function, const char* name) {
    function = module.find<Function>(name);
}

}  // namespace

std::optional<CudaDriver> QZLoadCudaDriver() {
    CudaDriver driver{Module::loadSystemLibrary(kDriverFile)};
    if (!driver.module) return cannotLoad(kDriverFile);
    for (const char* name : kCudaEntryPoints) {
        if (!driver.module.find<void()>(name)) return cannotLoad(name);
    }
    resolve(driver.module, driver.pushContext, "cuCtxPushCurrent_v2");
    resolve(driver.module, driver.popContext, "cuCtxPopCurrent_v2");
    resolve(driver.module, driver.registerImage, "cuGraphicsGLRegisterImage");
    resolve(driver.module, driver.unregisterResource, "cuGraphicsUnregisterResource");
    resolve(driver.module, driver.mapResources, "cuGraphicsMapResources");
    resolve(driver.module, driver.unmapResources, "cuGraphicsUnmapResources");
    resolve(driver.module, driver.getMappedArray, "cuGraphicsSubResourceGetMappedArray");
    resolve(driver.module, driver.copy2D, "cuMemcpy2D_v2");
    return driver;
}

}  // namespace tervyn
