/*
 * Places the boxes behind a label's lines, draws them as one filled path, and tells the label how
 * far its text must move and how large it becomes. layoutBoxes first settles one font size for the
 * whole background, then turns the padding and margin factors into pixels and moves and grows the
 * box of each line. In whole-text mode the boxes are merged into one before fill draws them.
 */
#include "text/label/label_background.h"

#include <algorithm>
#include <cmath>

#include "render/base/float_compare.h"
#include "text/paragraph/rect_math.h"

namespace tervyn {
namespace {

using LineInfo = LabelBackground::LineInfo;
using Mode = LabelBackgroundParams::Mode;

// A background of this many path verbs (ten rounded boxes) or more is not drawn.
constexpr size_t kTooManyVerbs = 100;
constexpr float kMarginGain = 4;

// Gives a line without letters a box half as long as it is thick, placed as the text would be.
void sizeEmptyLine(LineInfo& line, const LabelLayoutSettings& settings) {
    const bool vertical = settings.isVertical();
    const TextAlignment alignment = vertical ? settings.verticalAlignment : settings.horizontalAlignment;
    line.autoSized = true;
    line.size = std::max(line.box.width, line.box.height);
    const float length = line.size / 2;
    (vertical ? line.box.height : line.box.width) = length;
    (vertical ? line.box.y : line.box.x) -= alignment == TextAlignment::Center ? length / 2
                                            : alignment == TextAlignment::End  ? length
                                                                               : 0;
}

// Sizes the empty lines, and gives the font size that the whole background's padding goes by.
float sizeLines(std::vector<LineInfo>& lines, const LabelLayoutSettings& settings) {
    // The maximum of an empty range is undefined, so there must be at least one line; layoutBoxes
    // returns early without any.
    const auto largest = [&] { return std::ranges::max(lines, {}, &LineInfo::size).size; };
    // Taken before the empty lines get a size, so that a thick blank line cannot enlarge the
    // padding around real text.
    const float largestOfText = largest();
    for (LineInfo& line : lines) {
        if (settings.background->mode == Mode::WholeText && visuallyEqual(line.size, 0)) {
            sizeEmptyLine(line, settings);
        }
    }
    if (!std::ranges::all_of(lines, &LineInfo::autoSized)) {
        return largestOfText;
    }
    const bool vertical = settings.isVertical();
    // Without an extent along the lines there is nothing to align within, so the shift made by
    // sizeEmptyLine is dropped.
    if (visuallyEqual(vertical ? settings.layoutSize.height : settings.layoutSize.width, 0)) {
        for (LineInfo& line : lines) {
            (vertical ? line.box.y : line.box.x) = 0;
        }
    }
    return largest();
}

}  // namespace

Rect LabelBackground::layoutBoxes(Size contentSize, const LabelLayoutSettings& settings, std::vector<LineInfo> lines) {
    clear();
    Rect bounds{0, 0, contentSize.width, contentSize.height};
    if (lines.empty()) {
        return bounds;
    }
    const LabelBackgroundParams& params = *settings.background;
    const float fontSize = sizeLines(lines, settings);
    if (float& length = settings.isVertical() ? bounds.height : bounds.width; visuallyEqual(length, 0)) {
        length = std::ranges::max(lines, {}, &LineInfo::size).size / 2;
    }
    const Vec2 pad{fontSize * params.padX, fontSize * params.padY};
    // With a width of 100, padding of 10 and marginX of 0.1, the margin is 4 * 120 * 0.1 = 48. The
    // text moves by 10 + 24 = 34, the label becomes 168 wide and the box covers 48 to 168. A
    // marginX of -0.1 gives the same width, but the box covers 0 to 120.
    const Vec2 margin{kMarginGain * (bounds.width + 2 * pad.x) * params.marginX,
                      kMarginGain * (bounds.height + 2 * pad.y) * params.marginY};
    const Vec2 inset{pad.x + std::abs(margin.x) / 2, pad.y + std::abs(margin.y) / 2};

    // The label grows by the margin on both sides, and the background moves to one of them.
    const Vec2 shift = pad + Vec2{std::max(margin.x, 0.0f), std::max(margin.y, 0.0f)};
    for (LineInfo& line : lines) {
        const Vec2 linePad{line.size * params.padX, line.size * params.padY};
        line.box = grown(moved(line.box, line.autoSized ? shift - pad + linePad : shift), linePad.x, linePad.y);
    }
    // Must be read before the merge below, which leaves one box however many lines there were.
    const bool singleLine = lines.size() == 1;
    if (params.mode == Mode::WholeText) {
        Rect all;
        for (const LineInfo& line : lines) {
            all = united(all, line.box);
        }
        lines = {{all, fontSize}};
    }
    fill(params, lines, singleLine);
    return {inset.x, inset.y, bounds.width + 2 * inset.x, bounds.height + 2 * inset.y};
}

void LabelBackground::fill(const LabelBackgroundParams& params, const std::vector<LineInfo>& boxes, bool singleLine) {
    // Other modes draw nothing, yet layoutBoxes still returns the enlarged label.
    if (params.mode != Mode::WholeText && params.mode != Mode::EachLine) {
        return;
    }
    Path path;
    for (const LineInfo& line : boxes) {
        // A factor of 0.5 at size 20 rounds by 5 on a label of one line and by 10 on a longer one.
        const float radius = params.radiusFactor * line.size / (singleLine ? 2 : 1);
        if (!line.box.isEmpty()) {
            path.addRoundRect(line.box, radius, radius);
        }
    }
    if (path.verbCount() < kTooManyVerbs && !path.bounds().isEmpty()) {
        addFilledPath(path, Color4BToColor4F(params.color));
    }
}

}  // namespace tervyn
