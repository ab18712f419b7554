#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "render/base/log_print.h"

namespace tervyn::test {

// From now on an error-level line of the render log, from any thread, fails the running test.
void failOnRenderErrors();

// For tests that provoke errors: while it lives, render-log lines are collected here and fail nothing.
class RenderLogCapture {
public:
    RenderLogCapture();
    RenderLogCapture(const RenderLogCapture&) = delete;
    RenderLogCapture& operator=(const RenderLogCapture&) = delete;
    ~RenderLogCapture();

    // All lines so far, of every level.
    std::string text() const;
    bool contains(std::string_view part) const { return text().find(part) != std::string::npos; }

private:
    mutable std::mutex mutex_;
    std::string text_;
    RenderLogListener previous_;
};

}  // namespace tervyn::test
