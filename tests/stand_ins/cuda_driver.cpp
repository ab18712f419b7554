// Stands in for libcuda.so.1: device memory is host memory, and a registered resource is its GL texture. Like the real
// driver it refuses calls without a current context and copies into an array that is not mapped. The entry points that
// frames do not use are aliases of one function, added when linking.

#include "pipeline/cuda/cuda_driver.h"

#include <GLES3/gl3.h>

namespace {

constexpr int kSuccess = 0;
constexpr int kRefused = 1;

struct Resource {
    GLuint texture;
    bool mapped = false;
};

int contextDepth = 0;
int registrations = 0;

int setMapped(void* resource, bool mapped) {
    static_cast<Resource*>(resource)->mapped = mapped && contextDepth > 0;
    return contextDepth > 0 ? kSuccess : kRefused;
}

}  // namespace

extern "C" {

int standInUnused() {
    return kRefused;
}
int standInContextDepth() {
    return contextDepth;
}
int standInRegistrations() {
    return registrations;
}

int cuCtxPushCurrent_v2(void*) {
    ++contextDepth;
    return kSuccess;
}

int cuCtxPopCurrent_v2(void**) {
    --contextDepth;
    return kSuccess;
}

int cuGraphicsGLRegisterImage(void** resource, unsigned texture, unsigned target, unsigned) {
    if (contextDepth < 1 || target != GL_TEXTURE_2D) return kRefused;
    *resource = new Resource{texture};
    ++registrations;
    return kSuccess;
}

int cuGraphicsUnregisterResource(void* resource) {
    delete static_cast<Resource*>(resource);
    --registrations;
    return kSuccess;
}

int cuGraphicsMapResources(unsigned, void** resources, void*) {
    return setMapped(*resources, true);
}

int cuGraphicsUnmapResources(unsigned, void** resources, void*) {
    return setMapped(*resources, false);
}

int cuGraphicsSubResourceGetMappedArray(void** array, void* resource, unsigned, unsigned) {
    *array = resource;
    return kSuccess;
}

int cuMemcpy2D_v2(const tervyn::CudaCopy2D* copy) {
    using tervyn::CudaMemoryType;
    const auto* resource = static_cast<const Resource*>(copy->destination.array);
    if (copy->source.memoryType != CudaMemoryType::Device || copy->destination.memoryType != CudaMemoryType::Array ||
        copy->source.pitch != copy->widthInBytes || !resource->mapped) {
        return kRefused;
    }
    glBindTexture(GL_TEXTURE_2D, resource->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(copy->widthInBytes / 4),
                    static_cast<GLsizei>(copy->height), GL_RGBA, GL_UNSIGNED_BYTE,
                    reinterpret_cast<const void*>(copy->source.device));
    return kSuccess;
}
}
