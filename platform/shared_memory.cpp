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
    if (data_ && data_ != setAside_) munmap(data_, size_);
    if (setAside_) munmap(setAside_, setAsideSize_);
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

namespace {

constexpr int kSetAside = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;

}  // namespace

bool SharedMemory::setAsideAddresses(std::size_t size) {
    if (setAside_ || data_) return false;
    if (size == 0) return true;
    void* const set = mmap(nullptr, size, PROT_NONE, kSetAside, -1, 0);
    if (set == MAP_FAILED) return false;
    setAside_ = static_cast<std::byte*>(set);
    setAsideSize_ = size;
    return true;
}

void SharedMemory::setAsideAgain() {
    mmap(setAside_, setAsideSize_, PROT_NONE, kSetAside | MAP_FIXED, -1, 0);
}

// A mapping in the addresses set aside replaces the one before it there, and leaves the rest set aside.
bool SharedMemory::map(std::size_t size) {
    const bool fits = size <= setAsideSize_;
    void* const mapped = mmap(fits ? setAside_ : nullptr, size, PROT_READ | PROT_WRITE,
                              MAP_SHARED | (fits ? MAP_FIXED : 0), descriptor_, 0);
    if (mapped == MAP_FAILED) return false;
    if (data_ && data_ != setAside_) munmap(data_, size_);
    if (setAside_ && data_ == setAside_ && !fits) setAsideAgain();
    data_ = static_cast<std::byte*>(mapped);
    size_ = size;
    return true;
}

}  // namespace tervyn
