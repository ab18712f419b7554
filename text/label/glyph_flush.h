#pragma once

#include <functional>
#include <map>
#include <vector>

#include "text/label/glyph_entry.h"
#include "text/label/label_letter.h"
#include "text/passes/pass_context.h"
#include "text/renderer/renderer_resources.h"

namespace tervyn {

using LettersByIndex = std::map<size_t, AutoPtr<LabelLetter>>;

// One draw of one label's glyphs: gets their images into the atlases, sorts their quads by style and page, and then
// runs the uploads and the passes. When an atlas cannot hold all the images at once, the draw is split into records
// with uploads between them.
class GlyphFlush final : private skgpu::GrDeferredUploadTarget {
public:
    // `scratch` builds the quads of glyphs that have no letter of their own, at `opacity`.
    GlyphFlush(PassContext& context, LabelLetter& scratch, uint8_t opacity);
    // Empties the shared quad storage.
    ~GlyphFlush();

    // A glyph that cannot be added to its atlas is left out.
    void drawGlyphs(LabelGlyphs& glyphs, const LettersByIndex& letters);

private:
    using BatchKey = std::pair<uint32_t, PackedTextureAtlasId>;

    struct Batch {
        const LabelTextStyleImpl* style;
        LabelTextureAtlas* atlas;
        std::vector<RenderPass> passes;
        QuadRange range;
        float distancePerTexel;
    };

    struct GlyphDrawRecord {
        std::vector<skgpu::DeferredUpload> uploads;  // Run before the record is drawn.
        std::vector<Batch> batches;
        std::map<BatchKey, size_t> batchIndex;
    };

    const skgpu::TokenTracker& tokenTracker() const override { return resources_.tokenTracker; }
    skgpu::DrawToken addInlineUpload(skgpu::DeferredUpload upload) override;
    skgpu::DrawToken addAsapUpload(skgpu::DeferredUpload upload) override;

    void prepareEntry(LabelGlyphEntry& entry, LabelLetter* letter);
    Batch& batchFor(const LabelGlyphEntry& entry, const AutoPtr<Texture2D>& page);
    void addEntryQuads(Batch& batch, const LabelGlyphEntry& entry, LabelLetter* letter);
    void drawRecord(const GlyphDrawRecord& record);

    PassContext& context_;
    RendererResources& resources_;
    LabelLetter& scratch_;
    uint8_t opacity_;
    std::vector<GlyphDrawRecord> records_{1};
    std::map<BatchKey, AutoPtr<LabelTextureAtlas>> atlases_;
};

}  // namespace tervyn
