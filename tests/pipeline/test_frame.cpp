/*
 * Links elements, filters and tree leaves into the structures that the renderer walks, and draws
 * them to a Picture. The links are bare pointers, so nodes and pixel blocks go through keep(),
 * whose storage lives as long as the TestFrame. Growing that storage moves only shared pointers,
 * so addresses taken earlier stay good.
 */
#include "tests/pipeline/test_frame.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace tervyn::test {
namespace {

// BT.601, video range.
std::array<uint8_t, 3> toYuv(Rgba color) {
    // Grey gets chroma 128, as the chroma weights add up to 0; white gets luma 219 + 16 = 235.
    const auto weigh = [&](double r, double g, double b, int offset) {
        return static_cast<uint8_t>(std::lround(color.r * r + color.g * g + color.b * b) + offset);
    };
    return {weigh(0.257, 0.504, 0.098, 16), weigh(-0.148, -0.291, 0.439, 128), weigh(0.439, -0.368, -0.071, 128)};
}

std::vector<uint8_t> toNv12(const Picture& picture, int lineSize) {
    std::vector<uint8_t> bytes(lineSize * picture.height * 3 / 2);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const auto [luma, u, v] = toYuv(picture.at(x, y));
            bytes[y * lineSize + x] = luma;
            // One U and V pair serves a 2 x 2 block: the even column writes U, the odd one V, and
            // the lower row overwrites the upper. Nothing is averaged, so colours hold only where
            // a block has a single colour.
            bytes[(picture.height + y / 2) * lineSize + x] = x % 2 ? v : u;
        }
    }
    return bytes;
}

template <typename Node>
Node& append(Node*& head, Node& node) {
    // Points at the pointer to fill, so an empty list needs no case of its own.
    Node** link = &head;
    while (*link) link = &(*link)->next;
    return *(*link = &node);
}

}  // namespace

FrameElement& TestFrame::add(ElementKind kind) {
    return append(info.elements,
                  keep(FrameElement{.kind = kind, .blendSelector = 2, .show = kWhole, .groupKey = kNoGroupKey}));
}

FrameElement& TestFrame::add(const Picture& picture, PixelRect show) {
    FrameElement& element = add(ElementKind::Bgra);
    element.width = picture.width;
    element.height = picture.height;
    element.pixels = keep(picture.bgra()).data();
    element.show = show;
    return element;
}

FrameElement& TestFrame::addNv12(const Picture& picture, bool planar) {
    FrameElement& element = add(ElementKind::Nv12);
    element.width = picture.width;
    element.height = picture.height;
    // Ten bytes of padding make a row of 64 pixels 74 bytes long, so reading rows without regard
    // to the line size would skew the picture.
    const int lineSize = picture.width + (planar ? 10 : 0);
    uint8_t* bytes = keep(toNv12(picture, lineSize)).data();
    if (planar) {
        element.planar = &keep(PlanarFrame{.width = picture.width,
                                           .height = picture.height,
                                           .kind = ElementKind::Nv12,
                                           .lumaLineSize = lineSize,
                                           .chromaLineSize = lineSize,
                                           .luma = bytes,
                                           .chroma = bytes + lineSize * picture.height});
    } else {
        element.pixels = bytes;
    }
    return element;
}

FrameElement& TestFrame::addGroup(int32_t key, const Picture& member) {
    FrameElement& group = add(ElementKind::Group);
    // The member comes directly behind the group, so a test reaches it as `group.next`.
    group.groupKey = add(member).groupKey = key;
    return group;
}

FilterNode& TestFrame::addFilter(FrameElement& element, VideoFilterType kind) {
    return append(element.filters, keep(FilterNode{.kind = kind, .enabled = 1}));
}

void TestFrame::addNumberFilter(FrameElement& element, VideoFilterType kind, int value) {
    // The value travels as text in a zero-filled array of 20 bytes, enough for any 32-bit int, and
    // dataSize counts the whole array.
    std::array<char, 20> text{};
    std::snprintf(text.data(), text.size(), "%d", value);
    addFilter(element, kind, text);
}

GrayImage* TestFrame::grayImage(const Picture& picture, int32_t marker) {
    return &keep(GrayImage{.width = picture.width,
                           .height = picture.height,
                           .kind = ElementKind::Bgra,
                           .pixels = keep(picture.bgra()).data(),
                           .markers = {marker, marker}});
}

TreeNode* TestFrame::leaf(const Picture& picture, PixelRect show, MixMode mix) {
    return &keep(TreeNode{.width = picture.width,
                          .height = picture.height,
                          .kind = ElementKind::Bgra,
                          .pixels = keep(picture.bgra()).data(),
                          .mix = mix,
                          .show = show});
}

Picture FrameTest::render(const TestFrame& drawn) {
    ctx.outputSize = ctx.requestedSize = size;
    ctx.frameTime = drawn.info.time;
    const FrameBufferNode* picture = apiOpenGLEnsureFrameBuffer(ctx, target_key::kMain, size.width, size.height);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(RenderFrameList(ctx, drawn.info.elements, options, *picture), 1);
    return Picture::fromBgra(apiOpenGLReadPixels(*picture).data(), picture->width, picture->height);
}

}  // namespace tervyn::test
