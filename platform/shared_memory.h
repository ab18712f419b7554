// Memory that two processes map, named by a descriptor that one of them passes to the other.
#pragma once

#include <cstddef>
#include <span>

namespace tervyn {

// An anonymous memory file and this process's mapping of all of it. Either side may grow the file; the other then
// maps it anew with `mapAtLeast`. Nothing of it is in any folder, and it goes with the last descriptor and mapping.
// For one thread.
class SharedMemory {
public:
    // Creates an empty one that can only grow; throws std::system_error when it cannot.
    SharedMemory();
    // Takes over a descriptor that another process passed.
    explicit SharedMemory(int descriptor) : descriptor_(descriptor) {}
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    ~SharedMemory();

    int descriptor() const { return descriptor_; }
    std::span<std::byte> bytes() const { return {data_, size_}; }

    // Grows the file to hold at least `size` bytes and maps it. False when it cannot.
    bool reserve(std::size_t size);
    // Maps at least `size` bytes of a file that the other side has grown. False when the file is smaller.
    bool mapAtLeast(std::size_t size);
    // Sets aside this many bytes of address space, where the file is mapped from then on while it fits, so that a
    // process whose address space is capped can map it without using its allowance. False when it cannot.
    bool setAsideAddresses(std::size_t size);

private:
    bool map(std::size_t size);
    void setAsideAgain();

    int descriptor_ = -1;
    std::byte* data_ = nullptr;
    std::size_t size_ = 0;
    std::byte* setAside_ = nullptr;  // the mapping lies at its start when it fits
    std::size_t setAsideSize_ = 0;
};

}  // namespace tervyn
