#include "platform/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace tervyn {

// A file that may not shrink: the other side could otherwise cut off what this one has mapped, and a read of that
// would end this process.
SharedMemory::SharedMemory() : descriptor_(memfd_create("frames", MFD_CLOEXEC | MFD_ALLOW_SEALING)) {
    if (descriptor_ < 0 || fcntl(descriptor_, F_ADD_SEALS, F_SEAL_SHRINK) != 0) {
        const int error = errno;
        if (descriptor_ >= 0) close(descriptor_);
        throw std::system_error(error, std::generic_category(), "memfd_create");
    }
}

SharedMemory::~SharedMemory() {
    if (data_) munmap(data_, size_);
    if (descriptor_ >= 0) close(descriptor_);
}

bool SharedMemory::reserve(std::size_t size) {
    if (size <= size_) return true;
    return ftruncate(descriptor_, static_cast<off_t>(size)) == 0 && map(size);
}

bool SharedMemory::mapAtLeast(std::size_t size) {
    if (size <= size_) return true;
    struct stat facts {};
    if (fstat(descriptor_, &facts) != 0 || static_cast<std::size_t>(facts.st_size) < size) return false;
    return map(static_cast<std::size_t>(facts.st_size));
}

bool SharedMemory::map(std::size_t size) {
    void* const mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, 0);
    if (mapped == MAP_FAILED) return false;
    if (data_) munmap(data_, size_);
    data_ = static_cast<std::byte*>(mapped);
    size_ = size;
    return true;
}

}  // namespace tervyn
