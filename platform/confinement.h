// What a process that runs others' input does to itself, so that a fault of that input's code stays inside it.
#pragma once

#include <chrono>
#include <cstddef>

namespace tervyn {

// Caps the address space at what the process has mapped now and `moreBytes` beyond, and keeps the process and its
// children from ever gaining rights. Under the sanitizers, which reserve terabytes at start, the address space is left
// as it is. False when the system refuses.
bool limitProcess(std::size_t moreBytes);

// Ends the process with SIGXCPU once it has used `allowance` more processor time from now. Call again to move the
// end on.
bool limitProcessorTime(std::chrono::seconds allowance);

// From now on the process may only compute and use the memory, descriptors and clocks it has: any call that would
// open, create, connect, start, signal or change another process fails with EPERM. Call limitProcess first.
bool confineProcess();

}  // namespace tervyn
