#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "tests/support/gl_context.h"
#include "tests/support/picture.h"
#include "text/renderer/sdf_renderer_impl.h"

namespace tervyn::test {

// Every glyph of this font is 0.602 em wide.
inline constexpr const char* kMonoFont = "DejaVu Sans Mono";
inline constexpr float kMonoAdvance = 0.602f;
inline constexpr const char* kSansFont = "DejaVu Sans";

inline constexpr Color4B kRedInk{255, 0, 0, 255};
inline constexpr Color4B kGreenInk{0, 255, 0, 255};
inline constexpr Color4B kBlueInk{0, 0, 255, 255};
inline constexpr Color4B kYellowInk{255, 255, 0, 255};

// White text that belongs to no renderer.
AutoPtr<LabelSkia> makeLabel(const std::string& text, float size, const std::string& font = kMonoFont);

// Gives a byte range a copy of the label's font, and the new style back for further changes.
AutoPtr<LabelTextStyle> styleRange(LabelSkia& label, size_t start, size_t end, Color4B color);

// The first character of each letter, in the order in which they are laid out.
std::u32string lettersOf(LabelSkia& label);

// The box around all pixels that are at least half covered.
Box inkOf(const Picture& picture);

testing::Matcher<Box> IsNear(Box expected, int tolerance = 1);

class LabelDrawing : public GlTest {
protected:
    // Runs `paint` with a cleared target bound and the projection of its pixels, top row first.
    Picture capture(int width, int height, const std::function<void(const Mat4& projection)>& paint);
    Picture draw(Node& node, int width = 400, int height = 200, uint32_t flags = 0);

    AutoPtr<SDFRendererImpl> renderer_ = SDFRendererImpl::create(400, 200);
};

}  // namespace tervyn::test
