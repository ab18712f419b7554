#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "effects/general_program.h"
#include "render/context/target_pool.h"
#include "render/context/texture.h"

namespace tervyn {

// Where new colours are drawn. All tables share one, so that a changed chain makes no GL object.
struct ColorBatch {
    ColorBatch();

    Texture luma, chroma;
    std::unique_ptr<FrameBufferNode> target;
};

// Remembers what the general program makes of each YUV sample under one colour chain. A movie shows the same colours
// over and over, so each is drawn once, when it is first met, and looked up from then on: the pixels are those of a
// draw, whatever the chain, at the cost of a copy. GL thread only.
class ColorTable {
public:
    static constexpr uint32_t sample(uint8_t y, uint8_t u, uint8_t v) { return y | u << 8 | v << 16; }

    // Only the matrix and the range of `video` count. No step of `colors` may depend on where a pixel lies.
    ColorTable(const GeneralSource& video, const ColorChain& colors, ColorBatch& batch);

    bool isFor(const GeneralSource& video, const ColorChain& colors) const;

    // Replaces samples by opaque RGBA pixels. Those that are new to the table wait for `drawNewColors`, so `pixels`
    // must last until then.
    void lookUp(std::span<uint32_t> pixels);
    // 1, or an error code when the chain cannot be drawn.
    int32_t drawNewColors(OpenglCtx& ctx);

private:
    struct Free {
        void operator()(uint32_t* block) const { std::free(block); }
    };

    int32_t drawBatch(OpenglCtx& ctx, std::span<const uint32_t> samples);

    ColorMatrix matrix_;
    ColorRange range_;
    ColorChain colors_;
    // 64 MiB of addresses, of which only the pages that hold a colour of the movie ever become memory.
    std::unique_ptr<uint32_t[], Free> entries_;
    std::vector<uint32_t> newSamples_;
    std::vector<uint32_t*> waitingPixels_;
    ColorBatch& batch_;
};

// The tables of the chains in use. A chain gets one when it has lasted from one frame to the next, so a snapshot, a
// dragged slider and a key-framed value never pay for one. GL thread only.
class ColorTables {
public:
    // Null while the chain is new, and when too many are in use.
    ColorTable* find(const GeneralSource& video, const ColorChain& colors);
    // Ends a frame, and releases the tables that it did not ask for.
    void releaseUnused();

private:
    struct Entry {
        std::unique_ptr<ColorTable> table;
        bool used = true;
        bool lasted = false;
    };
    std::optional<ColorBatch> batch_;  // made with the first table
    std::vector<Entry> entries_;
};

}  // namespace tervyn
