// Marks a function whose loops are worth a second copy for processors with wider vectors.
#pragma once

// The faster copy is picked at load. Only by GCC, as clang leaves out inline functions that the copies call, and not
// under the thread sanitizer, whose instrumented picker would run while the loader relocates, before its runtime is up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define TERVYN_WIDER_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define TERVYN_WIDER_VECTORS
#endif
