/*
 * Routes render-log lines to the running test, either as failures or into a buffer. One listener
 * is installed at a time, and a capture puts back the one it displaced.
 */
#include "tests/support/render_log.h"

#include <gtest/gtest.h>

namespace tervyn::test {

void failOnRenderErrors() {
    setRenderLogListener([](Severity severity, const std::string& line) {
        if (severity >= Severity::Error) ADD_FAILURE() << "render log: " << line;
    });
}

RenderLogCapture::RenderLogCapture() {
    previous_ = setRenderLogListener([this](Severity, const std::string& line) {
        // Lines can come from other threads while the test reads the text.
        const std::lock_guard lock(mutex_);
        text_ += line;
    });
}

RenderLogCapture::~RenderLogCapture() {
    // Nested captures must end in reverse order, or an outdated listener would come back.
    setRenderLogListener(std::move(previous_));
}

std::string RenderLogCapture::text() const {
    const std::lock_guard lock(mutex_);
    return text_;
}

}  // namespace tervyn::test
