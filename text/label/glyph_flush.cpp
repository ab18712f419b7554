/*
 * Draws a label's glyphs in two phases. First every entry gets its image into an atlas and its
 * quads into the batch for its style, page and format, while the uploads this causes are queued in
 * records. Then each record runs its uploads and draws its batches. Quad storage is shared by all
 * records, so a batch remembers its own range in it. Records are not cleared after drawing, so an
 * object serves a single drawGlyphs call.
 */
#include "text/label/glyph_flush.h"

#include <algorithm>

#include "core/log.h"
#include "text/label_log.h"
#include "text/renderer/sdf_renderer.h"

namespace tervyn {
namespace {

// Later passes paint over earlier ones, and a pass that is not listed here is not drawn.
constexpr std::array kPassOrder{RenderPass::Shadow, RenderPass::Outline, RenderPass::Effect, RenderPass::Text,
                                RenderPass::ColorGlyphs};

}  // namespace

GlyphFlush::GlyphFlush(PassContext& context, LabelLetter& scratch, uint8_t opacity)
    : context_(context), resources_(context.renderer.resources()), scratch_(scratch), opacity_(opacity) {}

GlyphFlush::~GlyphFlush() {
    for (const auto& [key, atlas] : atlases_) {
        atlas->clear();
    }
}

skgpu::DrawToken GlyphFlush::addInlineUpload(skgpu::DeferredUpload upload) {
    // The last record is the one being filled, so this upload runs after the earlier records have
    // drawn from texels it may replace.
    records_.back().uploads.push_back(std::move(upload));
    return tokenTracker().nextDrawToken();
}

skgpu::DrawToken GlyphFlush::addAsapUpload(skgpu::DeferredUpload upload) {
    // In the first record, the upload runs before anything is drawn.
    records_.front().uploads.push_back(std::move(upload));
    return tokenTracker().nextFlushToken();
}

void GlyphFlush::drawGlyphs(LabelGlyphs& glyphs, const LettersByIndex& letters) {
    for (size_t index = 0; index < glyphs.letters.size(); ++index) {
        const auto letter = letters.find(index);
        prepareEntry(glyphs.letters[index], letter == letters.end() ? nullptr : letter->second.get());
    }
    for (LabelGlyphEntry& underline : glyphs.underlines) {
        prepareEntry(underline, nullptr);
    }
    // Closes the last record. Each record thus has one draw token and one flush token: two retries
    // make three records, with two draw tokens issued in prepareEntry and the third here, matched
    // by three flush tokens below.
    resources_.tokenTracker.issueDrawToken();

    for (const GlyphDrawRecord& record : records_) {
        for (const skgpu::DeferredUpload& upload : record.uploads) {
            upload();
        }
        drawRecord(record);
        resources_.tokenTracker.issueFlushToken();
    }
    resources_.atlasManager.compact(tokenTracker().nextFlushToken());
}

void GlyphFlush::prepareEntry(LabelGlyphEntry& entry, LabelLetter* letter) {
    if (entry.drawsNothing()) {
        return;
    }
    const skgpu::TextAtlas* atlas = resources_.atlasManager.CreateTextAtlas(entry.subRun.maskFormat);
    if (!atlas) {
        QZLogWrite(SdkLogLevel::Error, "Could not allocate backing texture for atlas\n");
        return;
    }
    skgpu::AtlasResult result = resources_.atlasManager.updateGlyphAtlas(entry.subRun, *this);
    // The atlas has no room that the current record does not need. Issuing the draw token ends
    // that record, and the retry may then reuse its space, because the new upload goes into the
    // new record and waits until the old one is drawn.
    if (result == skgpu::AtlasResult::TryAgain) {
        resources_.tokenTracker.issueDrawToken();
        records_.emplace_back();
        result = resources_.atlasManager.updateGlyphAtlas(entry.subRun, *this);
    }
    if (result != skgpu::AtlasResult::Succeeded) {
        LogPrint(Severity::Debug, kLabelLogTag, "flushAndSubmit generateAtlas error.");
        return;
    }
    const size_t page = entry.subRun.glyph.locator.plot.page;
    if (page >= atlas->activePages()) {
        LogPrint(Severity::Error, kLabelLogTag, "Page index invalid, %d,%d", static_cast<int>(page),
                 static_cast<int>(atlas->activePages()));
        return;
    }
    addEntryQuads(batchFor(entry, atlas->pageTexture(page)), entry, letter);
}

GlyphFlush::Batch& GlyphFlush::batchFor(const LabelGlyphEntry& entry, const AutoPtr<Texture2D>& page) {
    const MaskFormat format = entry.subRun.maskFormat;
    const BatchKey key{entry.style->hash(), {entry.subRun.glyph.locator.plot.page, format}};
    GlyphDrawRecord& record = records_.back();
    const auto [index, isNew] = record.batchIndex.try_emplace(key, record.batches.size());
    if (isNew) {
        AutoPtr<LabelTextureAtlas>& atlas = atlases_[key];
        if (!atlas) {
            atlas = resources_.styleCache.atlasFor(key.first, key.second);
            atlas->setTexture(page);
        }
        // The storage may already hold quads of earlier records, so the range starts empty behind
        // them. It stays contiguous because only the last record's batch for this key appends to
        // it.
        const size_t first = atlas->getTotalQuads();
        record.batches.push_back(
            {entry.style.get(),
             atlas.get(),
             format == MaskFormat::Color ? std::vector{RenderPass::ColorGlyphs} : entry.style->passes(),
             {first, first},
             entry.subRun.distancePerTexel()});
    }
    return record.batches[index->second];
}

void GlyphFlush::addEntryQuads(Batch& batch, const LabelGlyphEntry& entry, LabelLetter* letter) {
    const QuadItem item = entry.perPosition ? QuadItem{} : QuadItem{entry.ordinals, entry.subRun.glyph.padding};
    if (letter) {
        // The image's place in the atlas may have changed since the letter was last drawn, so its
        // texture rectangle is set anew.
        letter->updateTextureRect(entry, 0);
        batch.atlas->append(*letter, item);
    } else {
        for (size_t position = 0; position < entry.rects.size(); ++position) {
            scratch_.setLetterFromEntry(entry, position);
            scratch_.updateDisplayedOpacity(opacity_);
            batch.atlas->append(scratch_, item);
        }
    }
    batch.range.end = batch.atlas->getTotalQuads();
}

void GlyphFlush::drawRecord(const GlyphDrawRecord& record) {
    // Passes are the outer loop so that, within a record, the shadow of one batch cannot cover the
    // text of another: shadows of A and B, then text of A and B.
    for (const RenderPass pass : kPassOrder) {
        for (const Batch& batch : record.batches) {
            if (std::ranges::find(batch.passes, pass) != batch.passes.end()) {
                // Without the range, the pass would also take in quads of other records.
                batch.atlas->setDrawRange(batch.range);
                batch.style->drawPass({context_, *batch.style, *batch.atlas, batch.distancePerTexel}, pass);
            }
        }
    }
}

}  // namespace tervyn
