// Queries go through XCB, which hands each error to its caller. Xlib would end the host's process instead.
#include <X11/Xlib-xcb.h>
#include <X11/Xlibint.h>
#include <xcb/xcb.h>

#undef min
#undef max

#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/window.h"

namespace tervyn {
namespace {

// False tells Xlib that the error is dealt with, so it does not go on to the process-wide handler,
// whose default ends the process.
Bool swallowError(Display*, XErrorEvent*, xError*) {
    return False;
}

// The driver's own requests about a destroyed window fail too. This silences our connection only.
void ignoreErrors(Display* display) {
    constexpr int kErrorCodes = 256;
    // Code 0 means success in the X protocol, so errors start at 1; a code is one byte, which
    // makes 255 the last.
    for (int code = 1; code < kErrorCodes; ++code) XESetWireToError(display, code, swallowError);
}

xcb_connection_t* connection() {
    auto* display = static_cast<Display*>(windowSystemConnection());
    return display ? XGetXCBConnection(display) : nullptr;
}

// XCB allocates replies and errors with malloc, so they must go back through free rather than
// delete.
struct Free {
    void operator()(void* block) const { std::free(block); }
};

// Sends a request and waits for its reply; null on an error.
template <typename Request, typename Reply, typename Cookie, typename... Arguments>
std::unique_ptr<Reply, Free> ask(Request request, Reply* (*receive)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                                 Arguments... arguments) {
    xcb_connection_t* server = connection();
    if (!server) return nullptr;
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<Reply, Free> reply(receive(server, request(server, arguments...), &error));
    // The error is ours to free, and it stays null when the request succeeded, which free accepts.
    // Callers learn of a failure only from the null reply.
    std::free(error);
    return reply;
}

auto geometryOf(WindowHandle window) {
    // A zero handle is answered here without a round trip to the server.
    return window ? ask(xcb_get_geometry, xcb_get_geometry_reply, window) : nullptr;
}

}  // namespace

void* windowSystemConnection() {
    static std::mutex mutex;
    static Display* display = nullptr;
    std::lock_guard lock(mutex);
    // Errors are silenced under the lock, before any caller gets the new connection. A failed open
    // leaves the pointer null, so the next call tries again.
    if (!display && (display = XOpenDisplay(nullptr))) ignoreErrors(display);
    return display;
}

bool isWindow(WindowHandle window) {
    // Rests on windowVisualId giving 0 for a zero handle, a missing server and a destroyed window
    // alike.
    return windowVisualId(window) != 0;
}

std::optional<PixelSize> windowClientSize(WindowHandle window) {
    const auto geometry = geometryOf(window);
    if (!geometry) return std::nullopt;
    return PixelSize{geometry->width, geometry->height};
}

std::optional<PixelBox> windowScreenRect(WindowHandle window) {
    const auto geometry = geometryOf(window);
    if (!geometry) return std::nullopt;
    // The geometry's own x and y count from the parent, which is often a window manager's frame.
    // Translating the window's (0, 0) to the root gives the place on the screen instead.
    const auto origin = ask(xcb_translate_coordinates, xcb_translate_coordinates_reply, window, geometry->root, 0, 0);
    // The window can vanish between the two requests, so the second reply needs its own check.
    if (!origin) return std::nullopt;
    return PixelBox{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

WindowHandle foregroundWindow() {
    const auto reply = ask(xcb_get_input_focus, xcb_get_input_focus_reply);
    return reply ? reply->focus : 0;
}

unsigned windowVisualId(WindowHandle window) {
    const auto attributes = window ? ask(xcb_get_window_attributes, xcb_get_window_attributes_reply, window) : nullptr;
    return attributes ? attributes->visual : 0;
}

}  // namespace tervyn
