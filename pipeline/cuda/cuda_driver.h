// The few calls of the CUDA driver that bring a decoded frame into a GL texture, declared here so that building needs
// no toolkit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/module.h"

namespace tervyn {

enum class CudaMemoryType : uint32_t { Host = 1, Device = 2, Array = 3 };

// One side of a two-dimensional copy.
struct CudaCopySide {
    size_t xInBytes = 0;
    size_t y = 0;
    CudaMemoryType memoryType = CudaMemoryType::Host;
    const void* host = nullptr;
    uint64_t device = 0;
    void* array = nullptr;
    size_t pitch = 0;
};

struct CudaCopy2D {
    CudaCopySide source;
    CudaCopySide destination;
    size_t widthInBytes = 0;
    size_t height = 0;
};
static_assert(sizeof(CudaCopy2D) == 128 && offsetof(CudaCopy2D, destination) == 56);

// Every call gives 0 on success.
struct CudaDriver {
    Module module;
    int (*pushContext)(void* context);
    int (*popContext)(void** context);
    int (*registerImage)(void** resource, unsigned texture, unsigned target, unsigned flags);
    int (*unregisterResource)(void* resource);
    int (*mapResources)(unsigned count, void** resources, void* stream);
    int (*unmapResources)(unsigned count, void** resources, void* stream);
    int (*getMappedArray)(void** array, void* resource, unsigned index, unsigned mipLevel);
    int (*copy2D)(const CudaCopy2D* copy);
};

// Loads libcuda.so.1. Nothing, with a line on standard error, when it or one of its entry points is missing.
std::optional<CudaDriver> QZLoadCudaDriver();

}  // namespace tervyn
