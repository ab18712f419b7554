#pragma once

#include "render/base/lru_cache.h"
#include "text/label/label_skia.h"

namespace tervyn {

// The 80 labels that were asked for last, by id. GL thread only.
class LabelCacheInernal final : private fiterfw_base::OnEntryRemoved<uint32_t, AutoPtr<LabelSkia>> {
public:
    static constexpr uint32_t kCapacity = 80;

    LabelCacheInernal() { labels_.setOnEntryRemovedListener(this); }

    // A missing label is made, empty; `pool`, when given, keeps it alive to the end of the frame.
    AutoPtr<LabelSkia> obtainLabel(uint32_t id, ReleasePool* pool);
    // The labels stay cached, but are reset.
    void releaseGLResources();

private:
    void operator()(const uint32_t& id, AutoPtr<LabelSkia>& label) override;

    fiterfw_base::LruCache<uint32_t, AutoPtr<LabelSkia>> labels_{kCapacity};
};

}  // namespace tervyn
