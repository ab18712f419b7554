// Frame lists made by hand, for what the media engine does not emit or a test must control exactly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pipeline/draw/frame_renderer.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/frame.h"
#include "tests/support/gl_context.h"
#include "tests/support/picture.h"

namespace tervyn::test {

class TestFrame {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr PixelRect kWhole{0, 0, kWidth, kHeight};

    // Each appends an element on top of the others.
    FrameElement& add(ElementKind kind);
    // A still with straight alpha.
    FrameElement& add(const Picture& picture, PixelRect show = kWhole);
    FrameElement& add(Rgba color, PixelRect show = kWhole) { return add(Picture(4, 4, color), show); }
    // A video frame, in planes with padded rows or packed into one block.
    FrameElement& addNv12(const Picture& picture, bool planar = true);
    // A group element, followed by a still as its member.
    FrameElement& addGroup(int32_t key, const Picture& member);

    FilterNode& addFilter(FrameElement& element, VideoFilterType kind);
    template <typename Data>
    FilterNode& addFilter(FrameElement& element, VideoFilterType kind, const Data& data) {
        FilterNode& node = addFilter(element, kind);
        node.data = &keep(data);
        node.dataSize = sizeof data;
        return node;
    }
    void addNumberFilter(FrameElement& element, VideoFilterType kind, int value);
    GrayImage* grayImage(const Picture& picture, int32_t marker);
    TreeNode* leaf(const Picture& picture, PixelRect show, MixMode mix = MixMode::None);

    // Gives a value the lifetime of the frame.
    template <typename Value>
    Value& keep(Value value) {
        storage_.push_back(std::make_shared<Value>(std::move(value)));
        return *static_cast<Value*>(storage_.back().get());
    }

    FrameInfo info{};

private:
    std::vector<std::shared_ptr<void>> storage_;
};

// Draws a TestFrame on the test's own thread.
class FrameTest : public GlTest {
protected:
    Picture render(const TestFrame& drawn);
    Picture render() { return render(frame); }

    OpenglCtx ctx;
    PixelSize size{TestFrame::kWidth, TestFrame::kHeight};
    FrameOptions options;
    TestFrame frame;
};

}  // namespace tervyn::test
