// The host's windows. Every function may be called from any thread, also about a window that is gone.
#pragma once

#include <optional>

#include "platform/pixel_size.h"

namespace tervyn {

// An X11 Window; 0 is none.
using WindowHandle = unsigned long;

bool isWindow(WindowHandle window);
// The size of the drawable area; nothing when there is no such window.
std::optional<PixelSize> windowClientSize(WindowHandle window);
// The window's place on the screen.
std::optional<PixelBox> windowScreenRect(WindowHandle window);
// The window that has the keyboard focus.
WindowHandle foregroundWindow();

// The id of the window's visual, which an EGL configuration must match; 0 when there is no such window.
unsigned windowVisualId(WindowHandle window);
// Our own connection to the X server (a Display*), opened on first use; null without a server.
void* windowSystemConnection();

}  // namespace tervyn
