#pragma once

#include "doodle/brush/colorful_brush.h"

namespace tervyn {

// One image in the GBR format.
struct GbrBlock {
    Bitmap bitmap;        // a grey pixel is 255 minus the stored byte
    float spacing = 0;    // a fraction of the brush size
    size_t byteSize = 0;  // of the header and the pixels
};

// Reads the block that `bytes` start with; nothing when it is malformed or cut short.
std::optional<GbrBlock> parseGbrBitmap(std::span<const uint8_t> bytes);

class KisGbrBrush : public KisColorfulBrush {
public:
    explicit KisGbrBrush(std::string fileName) : KisColorfulBrush(std::move(fileName)) {}

    BrushPtr clone() const override { return makeIntrusive<KisGbrBrush>(*this); }
    bool loadFile(CoreResourceInterface& resources) override;
};

}  // namespace tervyn
