/*
 * Paints host blocks over a media's picture and tracks which blocks are still in use. A registry
 * counts the DoodleMosaicUse objects per block address and gives each address a shared
 * MosaicDrawing. Painting holds that drawing's mutex, and the end of the last use takes the same
 * mutex to mark it as no longer shown. A frame therefore either finishes with the block before the
 * use ends or skips it.
 */
#include "doodle/doodle_mosaic.h"

#include <map>
#include <mutex>

#include "doodle/painter_cache.h"
#include "effects/filter_nodes.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// Shared by the registry entry and the frames that looked it up, so it outlives the entry's
// removal.
struct MosaicDrawing {
    std::mutex reading;  // held while the host's operations are read
    bool shown = true;
};

// The blocks that media show, by their address.
class MosaicRegistry {
public:
    static MosaicRegistry& instance() {
        // Never deleted: projects may still be torn down while the process exits.
        static auto* const registry = new MosaicRegistry;
        return *registry;
    }

    void addUse(const void* block) {
        const std::lock_guard lock(mutex_);
        // The first use creates the entry, with a count of 0 and a new drawing, before the
        // increment.
        ++entries_[block].uses;
    }

    // Gives the drawing when that was its last use.
    std::shared_ptr<MosaicDrawing> removeUse(const void* block) {
        const std::lock_guard lock(mutex_);
        // With two uses, the first call gives null and the second takes the entry out and gives
        // its drawing. Each call must match an earlier addUse, because `at` throws for an unknown
        // address.
        return --entries_.at(block).uses == 0 ? entries_.extract(block).mapped().drawing : nullptr;
    }

    std::shared_ptr<MosaicDrawing> find(const void* block) {
        const std::lock_guard lock(mutex_);
        const auto entry = entries_.find(block);
        return entry == entries_.end() ? nullptr : entry->second.drawing;
    }

private:
    struct Entry {
        int uses = 0;
        std::shared_ptr<MosaicDrawing> drawing = std::make_shared<MosaicDrawing>();
    };

    std::mutex mutex_;
    std::map<const void*, Entry> entries_;
};

void paintNode(OpenglCtx& ctx, const FilterNode& node, const FrameBufferNode& picture, const SourcePlacement& source) {
    const auto* block = nodeData<DoodleParam>(&node);
    const std::shared_ptr<MosaicDrawing> drawing = MosaicRegistry::instance().find(node.extra);
    if (!block || !drawing) return;
    const std::lock_guard lock(drawing->reading);
    // Checked under the lock, because the last use may have ended between the lookup and this
    // point.
    if (!drawing->shown) return;
    doodlePaintingOps& painter = QZGetDoodleMosaicPainter(ctx, picture.size(), drawing);
    painter.setFillTexture(picture.texture, picture.width, picture.height);
    painter.setSourcePlacement(source);
    painter.render(*block);
}

}  // namespace

DoodleMosaicUse::DoodleMosaicUse(const DoodleParam* block) : block_(block) {
    MosaicRegistry::instance().addUse(block);
}

DoodleMosaicUse::~DoodleMosaicUse() {
    if (const std::shared_ptr<MosaicDrawing> drawing = MosaicRegistry::instance().removeUse(block_)) {
        // The registry's mutex is already free here, so waiting for a painting frame does not hold
        // up the uses of other blocks.
        const std::lock_guard lock(drawing->reading);
        drawing->shown = false;
    }
}

FrameBufferNode* QZDoodleMosaicFilterRender(OpenglCtx& ctx, const FrameBufferNode& input, const Rect& showRect,
                                            float angle, const FilterNode* list, int32_t& code) {
    const FilterNode* node = findFilterNode(list, VFT_ID_DOODLE_MOSAIC);
    // `code` is left as it was in this case, which tells it apart from the null of a failed
    // target.
    if (!node) return nullptr;
    // The painters read a copy, because the blur brush draws into the ping-pong targets, one of which may be `input`.
    FrameBufferNode* picture = apiOpenGLEnsureFrameBuffer(ctx, target_key::kDoodleSource, input.width, input.height);
    FrameBufferNode* result = apiOpenGLEnsureFrameBuffer(ctx, target_key::kDoodleResult, input.width, input.height);
    code = picture && result ? kOk : invalidError();
    if (code != kOk) return nullptr;
    blit(input, *picture);
    // The result starts as the plain input and collects the doodles of all nodes, while each
    // node's painter is given the same unpainted picture.
    blit(input, *result);
    // The proportions are those of the output, not of the input, since the host's points are
    // fractions of the frame. An output of 1920 by 1080 gives about 1.78.
    const float aspect = static_cast<float>(ctx.outputSize.width) / static_cast<float>(ctx.outputSize.height);
    const SourcePlacement source{showRect, angle, aspect};
    for (; node; node = findFilterNode(node->next, VFT_ID_DOODLE_MOSAIC)) paintNode(ctx, *node, *picture, source);
    return result;
}

}  // namespace tervyn
