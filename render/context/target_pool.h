#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pixel_size.h"

namespace tervyn {

struct OpenglCtx;

// A render target. It holds premultiplied colours and stores the picture's top row first: v = 0
// and y = -1 are the top. Only the window draw flips. GL thread only.
struct FrameBufferNode {
    GLuint frameBuffer = 0;
    GLuint texture = 0;       // 0 for a multisampled target
    GLuint renderBuffer = 0;  // the storage of a multisampled target
    int width = 0;
    int height = 0;
    int64_t key = 0;
    int samples = 0;  // 0 for an ordinary target

    FrameBufferNode() = default;
    FrameBufferNode(const FrameBufferNode&) = delete;
    FrameBufferNode& operator=(const FrameBufferNode&) = delete;
    ~FrameBufferNode();

    PixelSize size() const { return {width, height}; }
    PixelBox bounds() const { return {0, 0, width, height}; }

    // Directs drawing and reading here, with a viewport that covers the target.
    void bind() const;
    // Binds the target and fills it with a premultiplied colour, transparent black by default.
    void clear(float red = 0, float green = 0, float blue = 0, float alpha = 0) const;
};

// Keys of the pooled targets that the frame renderer and the effect passes share. Other users
// choose negative keys of their own.
namespace target_key {
constexpr int64_t kMain = -1;    // the picture composed so far
constexpr int64_t kSecond = -2;  // transitions and blends, before they replace the picture
constexpr int64_t kLayer = -8;   // an element alone, before its blend or effect mode
constexpr int64_t kPing = -100;
constexpr int64_t kPong = -101;
constexpr int64_t kDoodleSource = -102;     // the picture that a media's doodle reads
constexpr int64_t kDoodleResult = -103;     // that picture under the doodle
constexpr int64_t kResolve = -104;          // a multisampled draw, resolved
constexpr int64_t kFirstTreeNode = -10000;  // the nodes of a composition tree count down from here
constexpr int64_t kFirstGroup = 0;          // the groups of a frame count up from here
constexpr int64_t kFirstPass = 2000;        // the passes of configured effects count up from here
}  // namespace target_key

// The targets of one render object, found by key, size and sample count. A target, and a pointer
// to it, lasts until a whole frame has been drawn without asking for it; its pixels are whatever
// its last user left.
class TargetPool {
public:
    FrameBufferNode* find(int64_t key, PixelSize size, int samples = 0);
    FrameBufferNode* add(std::unique_ptr<FrameBufferNode> target);
    void remove(int64_t key);
    // Releases the targets that nobody asked for since the last call.
    void releaseUnused();
    void clear() { entries_.clear(); }
    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<FrameBufferNode> target;
        bool used = true;
    };
    std::vector<Entry> entries_;
};

// A new target outside the pool, or null when the driver refuses the size. Like every function
// here that may make a target, it leaves the bound frame buffer and textures as they were.
std::unique_ptr<FrameBufferNode> apiOpenGLCreateFrameBuffer(int64_t key, int width, int height);

// The pooled target of this key and size, made when missing; null when it cannot be had.
FrameBufferNode* apiOpenGLEnsureFrameBuffer(OpenglCtx& ctx, int64_t key, int width, int height);

// The same for a multisampled target; `samples` is clamped to what the driver offers.
FrameBufferNode* apiOpenGLEnsureMultisampleTarget(OpenglCtx& ctx, int width, int height, int samples);

// The pooled target of this key and size (of any size for 0 x 0), or null.
FrameBufferNode* apiOpenGLFindFrameBuffer(OpenglCtx& ctx, int64_t key, int width, int height);

// Releases the first pooled target of this key.
void apiOpenGLDeleteFrameBuffer(OpenglCtx& ctx, int64_t key);

// Where an effect pass that reads the texture `input` draws: whichever of the two ping-pong
// targets of this size does not hold it. Null when it cannot be had.
FrameBufferNode* pingPongTarget(OpenglCtx& ctx, int width, int height, GLuint input);

// Replaces `to` in `destination` with `from` of `source`, scaling it if need be, and leaves
// `destination` bound. Far cheaper than a draw when the two sizes are equal.
void blit(const FrameBufferNode& source, PixelBox from, const FrameBufferNode& destination, PixelBox to);
void blit(const FrameBufferNode& source, const FrameBufferNode& destination);

// The packed blue-green-red-alpha pixels of `target`, top row first. Leaves it bound.
std::vector<uint8_t> apiOpenGLReadPixels(const FrameBufferNode& target);

}  // namespace tervyn
