/*
 * Turns video samples into finished colours by table, with the GPU working out each new sample
 * once. lookUp replaces known samples in place and queues the others; drawNewColors must follow,
 * to render the queue as small video frames, read them back and fill in the waiting pixels.
 * ColorTables keeps tables by matrix, range and colour chain, and hands one out only once it has
 * outlived a call of releaseUnused.
 */
#include "pipeline/cpu/color_table.h"

#include <algorithm>
#include <new>

#include "pipeline/draw/target_draw.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

constexpr size_t kSampleCount = ColorTable::sample(255, 255, 255) + 1;
// An entry is one of these or a pixel, which is opaque and so larger than both.
constexpr uint32_t kUnknown = 0;
constexpr uint32_t kAskedFor = 1;

constexpr PixelSize kBatchSize{512, 256};
constexpr size_t kBatchSamples = size_t{kBatchSize.width} * kBatchSize.height;
// Both sides of a transition, and one to take over from either.
constexpr size_t kMostTables = 3;

}  // namespace

ColorBatch::ColorBatch() : target(apiOpenGLCreateFrameBuffer(0, kBatchSize.width, kBatchSize.height)) {
    luma.upload(TexelFormat::Red, kBatchSize, nullptr);
    chroma.upload(TexelFormat::RedGreen, kBatchSize, nullptr);
}

ColorTable::ColorTable(const GeneralSource& video, const ColorChain& colors, ColorBatch& batch)
    : matrix_(video.matrix), range_(video.range), colors_(colors), batch_(batch) {}

bool ColorTable::isFor(const GeneralSource& video, const ColorChain& colors) const {
    return video.matrix == matrix_ && video.range == range_ && colors == colors_;
}

void ColorTable::lookUp(std::span<uint32_t> pixels) {
    // The zeros from calloc equal kUnknown, so a fresh table is ready without a filling pass.
    if (!entries_) entries_.reset(static_cast<uint32_t*>(std::calloc(kSampleCount, sizeof(uint32_t))));
    if (!entries_) throw std::bad_alloc();
    uint32_t* const entries = entries_.get();
    for (uint32_t& pixel : pixels) {
        uint32_t& entry = entries[pixel];
        if (entry > kAskedFor) [[likely]] {
            pixel = entry;
            continue;
        }
        // A new sample that occurs three times is queued once, but all three pixels wait for it.
        if (entry == kUnknown) newSamples_.push_back(pixel);
        entry = kAskedFor;
        // The pixel keeps its sample as the index for later. The caller's memory must stay in
        // place until drawNewColors has run.
        waitingPixels_.push_back(&pixel);
    }
}

int32_t ColorTable::drawNewColors(OpenglCtx& ctx) {
    int32_t result = kOk;
    // 200000 new samples take two batches, of 131072 and 68928. An error ends the loop.
    for (std::span<const uint32_t> rest = newSamples_; !rest.empty() && result > 0;) {
        const size_t count = std::min(rest.size(), kBatchSamples);
        result = drawBatch(ctx, rest.first(count));
        rest = rest.subspan(count);
    }
    for (uint32_t* pixel : waitingPixels_) *pixel = entries_[*pixel];
    newSamples_.clear();
    waitingPixels_.clear();
    // Samples that were not drawn are still marked as asked for but are no longer queued, so they
    // would wait forever. Dropping the table lets the next lookUp start afresh.
    if (result < 0) entries_.reset();
    return result;
}

// The samples become the first rows of a video frame that has chroma for every pixel.
int32_t ColorTable::drawBatch(OpenglCtx& ctx, std::span<const uint32_t> samples) {
    std::vector<uint8_t> luma(kBatchSamples);
    std::vector<uint8_t> chroma(2 * kBatchSamples);
    for (size_t i = 0; i < samples.size(); ++i) {
        // A sample holds luma in its lowest byte and the two chroma values in the bytes above.
        luma[i] = static_cast<uint8_t>(samples[i]);
        chroma[2 * i] = static_cast<uint8_t>(samples[i] >> 8);
        chroma[2 * i + 1] = static_cast<uint8_t>(samples[i] >> 16);
    }
    if (!batch_.target || !batch_.luma.upload(TexelFormat::Red, kBatchSize, luma.data()) ||
        !batch_.chroma.upload(TexelFormat::RedGreen, kBatchSize, chroma.data())) {
        return invalidError();
    }
    const GeneralSource source{batch_.luma.id(), kBatchSize, true, batch_.chroma.id(), matrix_, range_};
    if (const int32_t result = useGeneralProgram(ctx, {.source = source, .colors = &colors_}); result < 0)
        return result;

    // Rounds up to whole rows: 512 samples take one row, 513 take two. Drawing and reading back
    // are limited to these.
    const PixelBox rows{0, 0, kBatchSize.width, (static_cast<int>(samples.size()) - 1) / kBatchSize.width + 1};
    const Scissor scissor(rows);
    batch_.target->bind();
    blendOff();
    ctx.quad.draw();
    std::vector<uint32_t> pixels(rows.size().area());
    glReadPixels(0, 0, rows.width, rows.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The pixels come back in the order of the upload, so the same position links a sample to its
    // colour.
    for (size_t i = 0; i < samples.size(); ++i) entries_[samples[i]] = pixels[i];
    return kOk;
}

ColorTable* ColorTables::find(const GeneralSource& video, const ColorChain& colors) {
    for (Entry& entry : entries_) {
        if (!entry.table->isFor(video, colors)) continue;
        entry.used = true;
        // A table that has not lasted yet is withheld, so a colour chain that changes with each
        // frame does not cause a table to be filled in vain.
        return entry.lasted ? entry.table.get() : nullptr;
    }
    if (!batch_) batch_.emplace();
    // When all places are taken nothing is added, and the caller gets null until releaseUnused
    // makes room.
    if (entries_.size() < kMostTables) entries_.push_back({std::make_unique<ColorTable>(video, colors, *batch_)});
    return nullptr;
}

void ColorTables::releaseUnused() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.used; });
    for (Entry& entry : entries_) {
        // From here on an entry survives the next call only if find matches it again before then.
        entry.used = false;
        entry.lasted = true;
    }
}

}  // namespace tervyn
