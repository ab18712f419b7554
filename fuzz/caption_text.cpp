// The text of a caption with its style and selection ranges, drawn into a snapshot.
//
// The input is a count of ranges (its first byte), that many ranges of eight bytes each (unit, start, end, flags and a
// font size), and then the text.
#include <tervyn.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "fuzz/scratch_file.h"
#include "platform/image_file.h"

namespace {

constexpr int kMaxRanges = 4;
constexpr size_t kRangeBytes = 8;
constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 36;
constexpr int64_t kSecond = 1'000'000;

enum RangeFlag : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kSelected = 8 };

QZProject* projectOverAStill() {
    const std::vector<uint8_t> blue(kFrameWidth * kFrameHeight * 4, 255);
    const std::string still = tervyn::fuzz::scratchFolder() + "/still.png";
    tervyn::GDIPlusSaveImageToFile(kFrameWidth, kFrameHeight, blue.data(), still);
    QZProject* project = QZVirtualVideoCreate();
    // Drawn at the size that is read back: at the default frame size and scaled down, the text would be too small to
    // see, and every input would cost a frame of more than a thousand times as many pixels.
    QZSetFrameSize(project, kFrameWidth, kFrameHeight);
    QZScene* scene = QZCreateScene(0, 2 * kSecond);
    QZSceneAddMedia(scene, still.c_str());
    QZAddScene(project, scene);
    return project;
}

int16_t readInt16(const uint8_t* bytes) {
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

struct Ranges {
    std::vector<CaptionTextStyle> styles;
    std::vector<CaptionTextSelect> selections;
};

Ranges readRanges(const uint8_t* bytes, int count) {
    Ranges ranges;
    for (int i = 0; i < count; ++i, bytes += kRangeBytes) {
        CaptionTextStyle style{
            .nRangeUnit = bytes[0] % 3, .nStart = readInt16(bytes + 1), .nEnd = readInt16(bytes + 3)};
        style.color = {1, 0, 0, 1};
        style.bBold = (bytes[5] & kBold) != 0;
        style.bItalic = (bytes[5] & kItalic) != 0;
        style.bUnderline = (bytes[5] & kUnderline) != 0;
        style.fFontSize = readInt16(bytes + 6) / 16.0f;
        ranges.styles.push_back(style);
        if (bytes[5] & kSelected) {
            ranges.selections.push_back(
                {.nRangeUnit = style.nRangeUnit, .nStart = style.nStart, .nEnd = style.nEnd, .color = {0, 1, 0, 1}});
        }
    }
    return ranges;
}

// One caption, made once: every input replaces its text, styles and selections, so nothing of the one before is left.
struct Canvas {
    QZProject* project = nullptr;
    QZCaptionItem* text = nullptr;
};

Canvas canvasOverAStill() {
    Canvas canvas{projectOverAStill()};
    CaptionParam param{.nEndTime = 2 * kSecond, .fCenterX = 0.5f, .fCenterY = 0.5f, .fScale = 1, .fOpacity = 1};
    // Without a font the item is refused and nothing would be drawn.
    CaptionItemParam item{.szFontName = "DejaVu Sans", .nFontSize = 20, .fAlpha = 1, .clrText = {1, 1, 1, 1}};
    QZCaption* caption = QZCreateCaption(&param);
    canvas.text = QZCreateCaptionItem(caption, &item);
    QZAddCaption(canvas.project, caption);
    return canvas;
}

void drawCaption(const Canvas& canvas, const uint8_t* data, size_t size) {
    const int count = std::min<int>(data[0] % (kMaxRanges + 1), static_cast<int>((size - 1) / kRangeBytes));
    const Ranges ranges = readRanges(data + 1, count);
    const size_t textStart = 1 + count * kRangeBytes;
    const std::string text(reinterpret_cast<const char*>(data + textStart), size - textStart);
    QZUpdateCaptionItemText(canvas.text, text.c_str());
    QZSetCaptionItemTextStyle(canvas.text, ranges.styles.data(), static_cast<int32_t>(ranges.styles.size()));
    QZSetCaptionItemSelectText(canvas.text, ranges.selections.data(), static_cast<int32_t>(ranges.selections.size()));
    std::array<uint8_t, kFrameWidth * kFrameHeight * 4> frame;
    QZGetSnapShotLite(canvas.project, kSecond, kFrameWidth, kFrameHeight, frame.data());
}

Canvas canvas;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    canvas = canvasOverAStill();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size != 0) drawCaption(canvas, data, size);
    return 0;
}
