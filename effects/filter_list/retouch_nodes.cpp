#include <algorithm>
#include <array>
#include <bit>

#include "effects/filter_list/node_groups.h"
#include "effects/retouch_data.h"
#include "platform/text.h"

namespace tervyn {
namespace {

bool changesShape(const QZFaceBeauty& shape) {
    const auto values = std::bit_cast<std::array<int32_t, sizeof shape / sizeof(int32_t)>>(shape);
    return std::ranges::any_of(values, [](int32_t value) { return value != 0; });
}

}  // namespace

void addRetouching(FilterListWriter& list, const Media& media) {
    const Beauty& beauty = media.beauty;
    if (beauty.blur > 0 || beauty.bright > 0 || beauty.tone > 0) {
        list.addNumber(VFT_ID_SKIN_BEAUTY, int64_t{beauty.blur} * 65536 + int64_t{beauty.bright} * 256 + beauty.tone);
    }
    if (media.matting.enabled != 0) {
        MattingData data{.mode = media.matting.mode};
        setFieldText(data.config, media.matting.config);
        list.add(VFT_ID_AI_MATTING, data);
    }
    if (media.hdr > 0) list.add(VFT_ID_HDR, HdrData{media.hdr});
    if (const auto& flow = media.effects.flow; flow && flow->tracks) {
        list.add(VFT_ID_FLOW_EFFECT, FlowData{flow->duration, flow->repeatType});
    }
}

void addFaces(FilterListWriter& list, const Media& media) {
    const Beauty& beauty = media.beauty;
    if (beauty.thinFace != 0 || beauty.bigEye != 0) {
        list.add(VFT_ID_DLIB_DY, FaceReshapeData{beauty.thinFace / 100.0, beauty.bigEye / 100.0});
    }
    if (changesShape(beauty.faceShape)) list.add(VFT_ID_DLIB_FACE, FaceBeautyData{beauty.faceShape});
}

}  // namespace tervyn
