#pragma once

// The life of a render object and everything other threads may ask of it. Its render thread calls
// apiOpenGLCreateWindows, apiOpenGLInitialize and one of the two loops; every other function may be
// called from any thread that holds a reference, before, during and after the loop.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/window.h"
#include "tervyn/draw_element.h"

namespace tervyn {

struct FrameInfo;
struct OpenglCtx;

using DrawElement = QZDrawElement;
static_assert(sizeof(DrawElement) == 1048 && offsetof(DrawElement, left) == 1032);

// Byte order of the pictures that are read back.
enum class ReadBackFormat : int32_t { Rgba = 1004, Bgra = 1005 };

// A preview frame that was read back: packed rows, top row first. Valid during the call only.
struct PreviewFrame {
    ReadBackFormat format;
    int width;
    int height;
    uint8_t* pixels;
    std::span<const DrawElement> drawElements;
};

// Called on the render thread, with no lock held.
using FrameSink = std::function<void(const PreviewFrame&)>;

// The smallest layer level in use above the given one, if any. Called on the render thread.
using NextLevelLookup = std::function<std::optional<int32_t>(int32_t level)>;

// Makes a render object whose context is current on the calling thread. A preview draws into
// `window`, fitted to `displayRatio`, or off-screen without one. Null on failure, with a code of
// kind 27 in the last-error slot.
std::shared_ptr<OpenglCtx> apiOpenGLCreateWindows(WindowHandle window, int width, int height, bool preview,
                                                  double displayRatio);

// Builds the quad and the general display program. 1, or a negative code after which the object
// has been released and its loop must not be run.
int32_t apiOpenGLInitialize(OpenglCtx& ctx);

// The preview loop and the export loop: each draws the frames handed over until
// apiOpenGLlDestroyWindows, then releases every GL resource and returns 1.
int32_t apiOpenGLPreviewRenderStart(OpenglCtx& ctx);
int32_t apiOpenGLEncodeRenderStart(OpenglCtx& ctx);

// Ends the loop and waits until it has released the GL resources; a loop that has not started yet
// ends as soon as it does. Not for the render thread. The record goes with its last reference.
int32_t apiOpenGLlDestroyWindows(OpenglCtx& ctx);
// Ends the loop and waits only until it draws no more: it may still be in a host's callback, after which it
// draws nothing. Any thread, the render thread included, which does not wait.
void apiOpenGLStopDrawing(OpenglCtx& ctx);

// Copies a preview frame and wakes the render thread. A frame that finds the renderer busy is
// dropped, unless it must be drawn: then it waits for up to a second, and after that is kept to be
// drawn next. 1, or the copy's code.
int32_t apiOpenGLPreviewRenderFrame(OpenglCtx& ctx, const FrameInfo* frame);

// Waits until the frame handed over last has been drawn. 1, the frame's negative code, or kind 17
// when the loop ended first.
int32_t apiOpenGLWaitForFrame(OpenglCtx& ctx);

// Draws one export frame and waits for its `width` x `height` packed pixels, top row first. 1, or
// a negative code when it could not be drawn or the loop has ended. Where `mayBeI420` lets it, a
// frame that needs no draw comes as I420 instead, and the result is kEncodedAsI420.
int32_t QZRenderEncodeFrame(OpenglCtx& ctx, const FrameInfo* frame, int width, int height, ReadBackFormat format,
                            uint8_t* destination, bool mayBeI420 = false);

// Asks a preview for its next frame as `width` x `height` blue-green-red-alpha pixels, top row
// first, calls `refresh` to bring that frame about, and waits. 1, the frame's negative code, or
// kind 17 after two seconds without one. `destination` is never written after the return.
int32_t apiOpenGLGetSnapShot(OpenglCtx& ctx, int width, int height, uint8_t* destination,
                             const std::function<void()>& refresh);

// Each setting below takes effect with the next frame.

// The size at which frames are drawn; a window preview follows its window instead.
int32_t apiOpenGLUpdateFrameSize(OpenglCtx& ctx, int width, int height);

// The project's frame has a new shape: show rectangles now come in pixels of this size, a window
// is fitted to its ratio, and captions are laid out again.
void apiOpenGLReshapeFrame(OpenglCtx& ctx, int width, int height);

// Red, green, blue and alpha behind every frame and around it in the window.
void apiOpenGLSetBackgroundColor(OpenglCtx& ctx, const std::array<float, 4>& color);

// Layers above this level, or of a higher order, are not drawn. Both start at 0.
void apiOpenGLSetLayerLimits(OpenglCtx& ctx, int32_t highestLevel, int32_t highestOrder);

// Without a lookup every level up to the highest is visited.
void apiOpenGLSetLevelLookup(OpenglCtx& ctx, NextLevelLookup lookup);

// Has every preview frame read back and handed to `sink`.
void apiOpenGLSetFrameSink(OpenglCtx& ctx, ReadBackFormat format, FrameSink sink);

// While a preview is frozen no frame waits for the renderer and no caption size is reported.
void apiOpenGLFreezeFrame(OpenglCtx& ctx, bool frozen);

// "OpenGL ES 3.2 ..." as the first render object of the process found it; empty before that.
std::string apiOpenGLGetVersion();

}  // namespace tervyn
