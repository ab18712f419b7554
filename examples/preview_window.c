/* preview_window CLIP: plays a clip in an X11 window. Space pauses, the arrow keys seek, Q or Escape ends it. */
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdbool.h>

#include "example.h"

static Window openWindow(Display* display) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 960, 540, 0, 0, 0);
    Atom closeRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &closeRequest, 1);
    XStoreName(display, window, "Tervyn");
    XSelectInput(display, window, KeyPressMask | ExposureMask);
    XMapWindow(display, window);
    /* The library has a connection of its own, so the server must know of the window first. */
    XSync(display, False);
    return window;
}

static QZProject* openClip(const char* path) {
    int64_t duration;
    CHECK(QZGetMediaInfo(path, &duration, NULL, NULL));
    QZProject* project = NEED(QZVirtualVideoCreate());
    QZScene* scene = NEED(QZCreateScene(0, duration));
    CHECK(QZAddScene(project, scene));
    NEED(QZSceneAddMedia(scene, path));
    return project;
}

/* The library draws on its own thread, and follows the window's size by itself. */
static void handleEvents(Display* display, QZProject* project) {
    for (bool paused = false;;) {
        XEvent event;
        XNextEvent(display, &event);
        const KeySym key = event.type == KeyPress ? XLookupKeysym(&event.xkey, 0) : NoSymbol;
        if (event.type == ClientMessage || key == XK_q || key == XK_Escape) return;

        if (event.type == Expose) {
            CHECK(QZPreviewRefresh(project));
        } else if (key == XK_space) {
            paused = !paused;
            CHECK(paused ? QZPreviewPause(project) : QZPreviewConintue(project));
        } else if (key == XK_Left || key == XK_Right) {
            const int64_t step = key == XK_Left ? -QZ_SECOND : QZ_SECOND;
            CHECK(QZPreviewSeek(project, QZGetCurrentPlaybackTime(project) + step));
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: preview_window CLIP\n", stderr);
        return EXIT_FAILURE;
    }
    Display* display = NEED(XOpenDisplay(NULL));
    QZProject* project = openClip(argv[1]);
    CHECK(QZSetPreviewWindowsHwnd(project, openWindow(display)));
    CHECK(QZPreviewInit(project));
    CHECK(QZPreview(project));

    handleEvents(display, project);

    CHECK(QZVirtualVideoDestory(project));
    XCloseDisplay(display);
    return EXIT_SUCCESS;
}
