#include "text/renderer/label_cache.h"

namespace tervyn {

AutoPtr<LabelSkia> LabelCacheInernal::obtainLabel(uint32_t id, ReleasePool* pool) {
    AutoPtr<LabelSkia> label = labels_.get(id);
    if (!label) {
        label = LabelSkia::create(pool);
        labels_.put(id, label);
    }
    return label;
}

void LabelCacheInernal::releaseGLResources() {
    for (const auto& [id, label] : labels_) {
        label->releaseGLResources();
    }
}

// Whoever else holds the label may drop it later, without a GL context.
void LabelCacheInernal::operator()(const uint32_t&, AutoPtr<LabelSkia>& label) {
    label->releaseGLResources();
}

}  // namespace tervyn
