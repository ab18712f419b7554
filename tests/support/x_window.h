#pragma once

#include "tervyn/types.h"
#include "tests/support/picture.h"

namespace tervyn::test {

// A mapped window on an X server of the test process's own, which the first one starts.
class XWindow {
public:
    XWindow(int width, int height);
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;
    ~XWindow() { destroy(); }

    operator QZWindow() const { return window_; }

    void resize(int width, int height);
    // The handle stays, as a host's would.
    void destroy();
    // What the screen shows in it.
    Picture pixels() const;

private:
    QZWindow window_;
    bool destroyed_ = false;
};

// The whole screen of that server, with the windows of other programs.
Picture screenPixels();
// Sends a key, such as "q" or "Escape", to the window in the middle of that screen.
void pressKey(const char* name);

}  // namespace tervyn::test
