/*
 * Gives tests real windows on a private virtual X server, and reads back what the screen shows.
 * The first use of the shared connection starts the server, and later calls reuse it. Requests
 * that change a window or send a key end in a sync, so the server has handled them before the test
 * goes on.
 */
#include "tests/support/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <utility>

namespace tervyn::test {
namespace {

// The server says which display number it found free, and ends when its last client has gone.
Display* startServer() {
    // The shell puts the server in the background, so `pclose` waits for the shell alone. Reading
    // the number blocks until the server reports it.
    std::FILE* server = popen("Xvfb -displayfd 1 -terminate -nolisten tcp -screen 0 800x600x24 2>/dev/null &", "re");
    int number = 0;
    const bool started = server && std::fscanf(server, "%d", &number) == 1;
    if (server) pclose(server);
    // Must precede the connection: `XOpenDisplay` with null takes the display from this variable.
    if (started) setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    Display* connection = started ? XOpenDisplay(nullptr) : nullptr;
    if (!connection) throw std::runtime_error("Xvfb does not start");
    return connection;
}

Display* display() {
    // Stays open until the process ends; the server quits once its last client has gone, so
    // closing it between windows could end the server.
    static Display* const connection = startServer();
    return connection;
}

Picture pixelsOf(Window handle) {
    XWindowAttributes window;
    XGetWindowAttributes(display(), handle, &window);
    XImage* image = XGetImage(display(), handle, 0, 0, window.width, window.height, AllPlanes, ZPixmap);
    Picture picture = Picture::fromBgra(image->data, window.width, window.height);
    XDestroyImage(image);
    // The screen is 24 bits deep and its fourth byte carries no alpha, so it is made opaque to
    // compare equal to opaque colours.
    for (Rgba& pixel : picture.pixels) pixel.a = UINT8_MAX;
    return picture;
}

}  // namespace

XWindow::XWindow(int width, int height)
    : window_(XCreateSimpleWindow(display(), DefaultRootWindow(display()), 0, 0, width, height, 0, 0, 0)) {
    XMapWindow(display(), window_);
    XSync(display(), False);
}

void XWindow::resize(int width, int height) {
    XResizeWindow(display(), window_, width, height);
    XSync(display(), False);
}

void XWindow::destroy() {
    // The destructor calls this too, after a test may already have done so; a second destroy would
    // be an X error.
    if (std::exchange(destroyed_, true)) return;
    XDestroyWindow(display(), window_);
    XSync(display(), False);
}

Picture XWindow::pixels() const {
    return pixelsOf(window_);
}

Picture screenPixels() {
    return pixelsOf(DefaultRootWindow(display()));
}

void pressKey(const char* name) {
    XEvent event{.xkey = {.type = KeyPress, .keycode = XKeysymToKeycode(display(), XStringToKeysym(name))}};
    // With propagation on, a key that the window under the pointer does not select passes to an
    // ancestor that does.
    XSendEvent(display(), PointerWindow, True, KeyPressMask, &event);
    XSync(display(), False);
}

}  // namespace tervyn::test
