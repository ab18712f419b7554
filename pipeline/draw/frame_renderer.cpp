#include "pipeline/draw/frame_renderer.h"

#include <map>
#include <vector>

#include "core/log.h"
#include "doodle/doodle_list.h"
#include "effects/filter_nodes.h"
#include "effects/filter_program.h"
#include "pipeline/cpu/color_table.h"
#include "pipeline/cpu/planar_export.h"
#include "pipeline/draw/caption_layers.h"
#include "pipeline/draw/element_renderer.h"
#include "pipeline/draw/frame_groups.h"
#include "pipeline/draw/source_textures.h"
#include "pipeline/threads/render_loop.h"
#include "render/context/gl_errors.h"
#include "render/context/opengl_ctx.h"
#include "tervyn_base/error_code.h"

namespace tervyn {
namespace {

// What one layer pass draws: its elements in list order, then its captions.
struct Layer {
    std::vector<const FrameElement*> elements;
    bool hasCaptions = false;
};

// A group element carries no tag of its own; it stays in the layer where its scene is when there is no transition.
LayerKey layerOf(const FrameElement& element, const FrameGroups& groups) {
    if (const auto* tag = findFilterData<SceneLevelData>(element.filters, VFT_ID_SCENE_LEVEL)) {
        return {tag->level, tag->order};
    }
    if (element.kind != ElementKind::Group) return {};
    LayerKey highest;
    for (const FrameElement* member : groups.membersOf(element)) highest = std::max(highest, layerOf(*member, groups));
    return highest;
}

// The passes start at level 0 and go on to the next level in use or, above the last of those, through every level.
bool isReached(LayerKey layer, const FrameOptions& options) {
    if (layer.level < 0 || layer.level > options.highestLevel) return false;
    if (layer.order < 0 || layer.order > options.highestOrder) return false;
    return layer.level == 0 || !options.nextLevel ||
           options.nextLevel(layer.level - 1).value_or(layer.level) == layer.level;
}

// Only layers that hold something are visited, however high the levels and orders of a project run.
std::map<LayerKey, Layer> collectLayers(OpenglCtx& ctx, const FrameElement* elements, const FrameGroups& groups,
                                        const FrameOptions& options) {
    std::map<LayerKey, Layer> layers;
    for (const FrameElement* element = elements; element; element = element->next) {
        if (!groups.isMember(*element)) layers[layerOf(*element, groups)].elements.push_back(element);
    }
    for (const LayerKey key : sortedCaptionLayers(ctx)) layers[key].hasCaptions = true;
    std::erase_if(layers, [&](const auto& entry) { return !isReached(entry.first, options); });
    return layers;
}

// Whether no picture is drawn after a caption, so that the captions lie over every picture.
bool captionsLieOver(const std::map<LayerKey, Layer>& layers) {
    bool captionSeen = false;
    for (const auto& [key, layer] : layers) {
        if (captionSeen && !layer.elements.empty()) return false;
        captionSeen = captionSeen || layer.hasCaptions;
    }
    return true;
}

// The scenes that have captions bound to them, unless their groups already hold those.
std::vector<const FilterNode*> dueCaptionHolders(const FrameElement* elements, const FrameGroups& groups) {
    std::vector<const FilterNode*> holders;
    for (const FrameElement* element = elements; element; element = element->next) {
        const FilterNode* holder = captionHolderOf(*element);
        if (holder && !groups.holdsCaptionsOf(*holder)) holders.push_back(holder);
    }
    return holders;
}

void drawDoodles(OpenglCtx& ctx, const FrameBufferNode& picture) {
    if (!ctx.doodles) return;
    for (const DoodleNotice& notice : ctx.doodles->draw(ctx, picture)) {
        // A report may have destroyed the project, after which the host hears nothing more.
        if (ctx.loop->isEnding()) break;
        ctx.loop->setCallingHost(true);
        notice();
        ctx.loop->setCallingHost(false);
    }
}

int32_t drawLayers(OpenglCtx& ctx, const FrameElement* elements, const FrameOptions& options,
                   const FrameBufferNode& picture) {
    FrameGroups groups(ctx, elements);
    if (const int32_t result = groups.RenderToFBOTexture(); result < 0) {
        QZLogWrite(SdkLogLevel::Debug, "RenderFrameList RenderToFBOTexture failed");
        return result;
    }

    const std::vector<const FilterNode*> captionHolders = dueCaptionHolders(elements, groups);
    Canvas canvas(picture, sceneBackgroundOf(elements, options.background));
    // Whether the frame goes as I420 depends on where its captions reach, which must not depend on what the project
    // happened to draw before, or the same edit would not always give the same file.
    auto& planar = ctx.state<PlanarExport>();
    if (planar.pixels) findCaptionReaches(ctx, picture);
    const std::map<LayerKey, Layer> layers = collectLayers(ctx, elements, groups, options);
    if (planar.pixels) planar.overlay = captionsLieOver(layers) ? overlayOf(ctx, picture.size()) : std::nullopt;
    for (const auto& [key, layer] : layers) {
        for (const FrameElement* element : layer.elements) {
            const bool isGroup = element->kind == ElementKind::Group;
            const int32_t result = isGroup ? groups.draw(*element, canvas) : drawElement(ctx, *element, canvas);
            if (result < 0) {
                QZLogPrint(SdkLogLevel::Debug, "RenderFrameList failed:%d", result);
                return result;
            }
        }
        if (layer.hasCaptions) drawCaptionLayer(ctx, key, captionHolders, canvas.touch());
    }
    canvas.touch();  // An empty frame shows its background.
    if (options.highestOrder >= 0) drawDoodles(ctx, picture);
    return kOk;
}

// The next frame most likely needs what this one did, and nothing else.
void releaseUnusedResources(OpenglCtx& ctx) {
    ctx.state<SourceTextures>().releaseUnused();
    ctx.state<ColorTables>().releaseUnused();
    ctx.targets.releaseUnused();
    trimAnimationPrograms(ctx);
}

}  // namespace

int32_t RenderFrameList(OpenglCtx& ctx, const FrameElement* elements, const FrameOptions& options,
                        const FrameBufferNode& picture) {
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) IN\n", __func__, &ctx);
    const int32_t result = drawLayers(ctx, elements, options, picture);
    releaseUnusedResources(ctx);
    logGlErrors();
    QZLogPrint(SdkLogLevel::Debug, "%s(%p) out timeline_pts:%lld\n", __func__, &ctx,
               static_cast<long long>(ctx.frameTime));
    return result;
}

}  // namespace tervyn
