/*
 * Holds one atomic code for all threads; each store replaces the last.
 */
#include "core/error.h"

#include <atomic>

namespace tervyn {
namespace {

std::atomic<int32_t> lastErrorSlot = 0;

}  // namespace

void setLastError(int32_t code) {
    lastErrorSlot = code;
}

int32_t lastError() {
    return lastErrorSlot;
}

}  // namespace tervyn
