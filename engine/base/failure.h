// Inside the engine a failure is an exception; the interface turns it into an error code.
#pragma once

#include <cstdint>
#include <new>
#include <stop_token>
#include <string>
#include <type_traits>

#include "tervyn_base/error_code.h"

namespace tervyn::engine {

struct Failure {
    int32_t code;
};

// Logs the reason and throws.
[[noreturn]] void fail(ErrorKind kind, const std::string& reason,
                       std::source_location where = std::source_location::current());

// For arguments, handles and states.
inline void require(bool condition, std::source_location where = std::source_location::current()) {
    if (!condition) throw Failure{invalidError(where)};
}

inline void throwIfStopped(const std::stop_token& stop, std::source_location where = std::source_location::current()) {
    if (stop.stop_requested()) throw Failure{errorCode(ErrorKind::StepFailed, where)};
}

// The error code of the exception that is being handled.
int32_t currentFailure() noexcept;

int32_t lastError();
void setLastError(int32_t code);
inline void clearLastError() {
    setLastError(0);
}

// The body of an interface function. One without a result gives 1; a failure gives its code, or
// null in place of a handle.
template <class Body>
auto guarded(Body&& body) noexcept {
    using Result = std::invoke_result_t<Body>;
    using Returned = std::conditional_t<std::is_void_v<Result>, int32_t, Result>;
    try {
        if constexpr (std::is_void_v<Result>) {
            body();
            return kOk;
        } else {
            return body();
        }
    } catch (...) {
        const int32_t code = currentFailure();
        setLastError(code);
        if constexpr (std::is_pointer_v<Returned>) {
            return Returned{};
        } else {
            return Returned{code};
        }
    }
}

}  // namespace tervyn::engine
