/*
 * Throws logged failures, turns the exception being handled into an error code and keeps the last
 * code for the whole process.
 */
#include "engine/base/failure.h"

#include <atomic>

#include "engine/base/engine_log.h"

namespace tervyn::engine {
namespace {
std::atomic<int32_t> lastErrorCode{0};
}

void fail(ErrorKind kind, const std::string& reason, std::source_location where) {
    logLine(kEngineLogError, "%s\n", reason.c_str());
    throw Failure{errorCode(kind, where)};
}

int32_t currentFailure() noexcept {
    try {
        // Call this only from a handler: with no exception in flight the rethrow terminates the
        // program. Types derived from Failure end in the first handler too.
        throw;
    } catch (const Failure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return errorCode(ErrorKind::OutOfMemory);
    } catch (...) {
        return errorCode(ErrorKind::StepFailed);
    }
}

int32_t lastError() {
    return lastErrorCode;
}

void setLastError(int32_t code) {
    lastErrorCode = code;
}

}  // namespace tervyn::engine
