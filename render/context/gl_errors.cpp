/*
 * Drains the GL error queue into two logs; logGlErrors passes ErrorLog no message, so the first
 * log gets only the caller's line and the error number.
 */
#include "render/context/gl_errors.h"

#include <GLES3/gl3.h>

#include "core/log.h"
#include "render/base/log_print.h"

namespace tervyn {

void ErrorLog(const char* message, int line, int error) {
    if (message) {
        QZLogPrint(SdkLogLevel::Debug, "ErrorLog:%s,LINE:%d, ERROR:%d \n", message, line, error);
    } else if (error != 0) {
        QZLogPrint(SdkLogLevel::Debug, "ErrorLog LINE:%d, ERROR:%d \n", line, error);
    }
}

// The default argument is evaluated at the call, so `where` names the caller, not this function.
bool logGlErrors(std::source_location where) {
    // A lost context reports errors for ever.
    constexpr int kMaxErrors = 16;
    int count = 0;
    for (; count < kMaxErrors; ++count) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        ErrorLog(nullptr, static_cast<int>(where.line()), static_cast<int>(error));
        LogPrint(Severity::Error, kLogTag, "OpenGL error 0x%04X in %s %u\n", error, where.function_name(),
                 where.line());
    }
    return count == 0;
}

}  // namespace tervyn
