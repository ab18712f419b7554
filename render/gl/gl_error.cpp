/*
 * Empties the GL error queue through one shared loop; the two public functions differ only in how
 * they word the log line.
 */
#include "render/gl/gl_error.h"

#include <GLES3/gl3.h>

#include "render/base/log_print.h"

namespace tervyn {
namespace {

// A lost context may report an error for ever.
constexpr int kMaxDrainedErrors = 16;

template <typename Report>
bool drain(Report report) {
    int count = 0;
    // The count is tested before glGetError, so a seventeenth error stays queued instead of being
    // taken and dropped unlogged.
    for (GLenum error; count < kMaxDrainedErrors && (error = glGetError()) != GL_NO_ERROR; ++count) report(error);
    return count == 0;
}

}  // namespace

bool drainGlErrors(const char* operation) {
    return drain([&](GLenum error) {
        LogPrint(Severity::Error, kLogTag, "GL Error: Operation '%s' caused GL error (0x%x)\n", operation, error);
    });
}

bool drainGlErrorsAt(const char* function, int site) {
    return drain([&](GLenum error) {
        LogPrint(Severity::Error, kLogTag, "OpenGL error 0x%04X in %s %d\n", error, function, site);
    });
}

}  // namespace tervyn
