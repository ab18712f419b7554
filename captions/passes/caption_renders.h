#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "captions/passes/caption_render.h"

namespace tervyn {

// The text renderers of one render object. Captions hold no pointer to them, so a preview and an export never meet
// each other's. The render object's caption lock guards it.
class CaptionRenders {
public:
    // One for each item, in order.
    using Items = std::vector<CaptionRender>;

    // Makes those that are missing.
    Items& of(const std::shared_ptr<Caption>& caption, SDFRendererImpl& labels);
    // Whether none is missing.
    bool covers(const Caption& caption) const;

private:
    struct CaptionRenderNode {
        std::weak_ptr<Caption> caption;  // expired when the address has come to name another caption
        Items items;
    };

    std::unordered_map<const Caption*, CaptionRenderNode> nodes_;
    int32_t nextLabelId_ = 1;
};

}  // namespace tervyn
