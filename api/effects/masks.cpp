/*
 * Keeps a media's single mask and its list of timed parameter records. A mask comes either from a
 * config file, with its zero fields filled in, or from a name and shader paths. The caller then
 * passes its handle back to set the first record or to add, replace and delete others, and maskOf
 * checks that handle before the mask is used. Clearing the records keeps the mask, while clearing
 * the mask drops both.
 */
#include <cstddef>
#include <span>

#include "api/effects/checks.h"
#include "core/numeric.h"
#include "effects/filter_data.h"
#include "effects/mask_config.h"
#include "tervyn/mask.h"

using namespace tervyn;

static_assert(sizeof(QZMaskParam) == 88 && offsetof(QZMaskParam, invert) == 16 && offsetof(QZMaskParam, center) == 44 &&
              offsetof(QZMaskParam, cornerRadius) == 84);
static_assert(sizeof(QZMaskKeyFrame) == 96 && offsetof(QZMaskKeyFrame, param) == 8);

namespace {

bool isUsable(const QZMaskParam* param) {
    if (!param) return false;
    for (const float* pair : {param->size, param->edgeColor, param->edgeColor + 2, param->center, param->topLeft,
                              param->topRight, param->bottomRight, param->bottomLeft}) {
        // edgeColor counts as two pairs, so the eight pairs and the five single values below cover
        // 21 floats.
        if (!allFinite({pair[0], pair[1]})) return false;
    }
    return allFinite({param->degrees, param->distance, param->featherStep, param->edgeSize, param->cornerRadius});
}

// Null unless the handle is that of the media's mask.
MediaMask* maskOf(Media& media, const void* handle) {
    // The handle is the address of the mask inside the optional and is only compared, never
    // dereferenced. A mask that replaces another takes the same storage, so the earlier handle
    // then names the new one.
    auto& mask = media.effects.mask;
    return mask && &*mask == handle ? &*mask : nullptr;
}

// The texture path is not asked for, since a mask may have none.
bool isComplete(const MediaMask& mask) {
    return !mask.name.empty() && !mask.vertexPath.empty() && !mask.fragmentPath.empty();
}

MediaMaskParam recordOf(const QZMaskKeyFrame& keyFrame) {
    return {boundedTime(keyFrame.time), keyFrame.param};
}

bool allZero(std::span<const float> values) {
    return std::ranges::all_of(values, [](float value) { return value == 0; });
}

// Takes zero as not given. A center of (0, 0) becomes (0.5, 0.5), but (0, 0.3) is kept because one
// part is set; an all-zero edge color becomes (0, 0, 0, 1). The corners are overwritten with the
// unit square whatever they held, and degrees, distance and invert pass unchanged.
QZMaskParam withDefaults(QZMaskParam param) {
    constexpr float kHalf = 0.5f;
    for (std::span<float> values : std::initializer_list<std::span<float>>{
             param.center, param.size, {&param.featherStep, 1}, {&param.edgeSize, 1}, {&param.cornerRadius, 1}}) {
        if (allZero(values)) std::ranges::fill(values, kHalf);
    }
    if (allZero(param.edgeColor)) param.edgeColor[3] = 1;
    std::ranges::copy(std::array{0, 0}, param.topLeft);
    std::ranges::copy(std::array{1, 0}, param.topRight);
    std::ranges::copy(std::array{1, 1}, param.bottomRight);
    std::ranges::copy(std::array{0, 1}, param.bottomLeft);
    return param;
}

}  // namespace

QZMask* QZAddMediaMaskFromConfig(QZMedia* hMedia, const char* szConfigPath) {
    return withMedia(hMedia, [&](Media& media) -> QZMask* {
        if (isEmpty(szConfigPath) || !fits(szConfigPath, kPathSize)) return failWithNull(invalidAt(49));
        MediaMask mask;
        // Loaded into a local first, so a config that fails leaves the media's present mask as it
        // was.
        if (const int32_t code = QZLoadMaskConfig(szConfigPath, mask); code < 0) return failWithNull(code);
        for (MediaMaskParam& base : mask.params) base.param = withDefaults(base.param);
        return handleAfterUpdate<QZMask>(media, &media.effects.mask.emplace(std::move(mask)));
    });
}

QZMask* QZAddMediaMask(QZMedia* hMedia, const char* szName, const char* szVertexPath, const char* szFragmentPath,
                       const char* szTexturePath) {
    return withMedia(hMedia, [&](Media& media) -> QZMask* {
        const auto given = [](const char* text) { return !isEmpty(text) && fits(text, kMaskTextSize); };
        // The texture is optional: only its length is checked, and an empty one keeps the path
        // that the mask already had.
        if (!given(szName) || !given(szVertexPath) || !given(szFragmentPath) || !fits(szTexturePath, kMaskTextSize)) {
            return failWithNull(invalidError());
        }
        // An existing mask is reused, so its records survive a change of name or shaders.
        MediaMask& mask = media.effects.mask ? *media.effects.mask : media.effects.mask.emplace();
        mask.name = szName;
        mask.vertexPath = szVertexPath;
        mask.fragmentPath = szFragmentPath;
        if (!isEmpty(szTexturePath)) mask.texturePath = szTexturePath;
        return reinterpret_cast<QZMask*>(&mask);
    });
}

int32_t QZUpdateMediaMaskParam(QZMedia* hMedia, QZMask* hMask, const QZMaskParam* pParam) {
    const auto change = [&](Media& media) {
        MediaMask* mask = maskOf(media, hMask);
        if (!mask) return invalidAt(11489);
        if (!isUsable(pParam)) return invalidError();
        // The base parameters live in the first record, which is made here if there is none.
        // Whatever stands first is overwritten, its time included, and later records stay.
        if (mask->params.empty()) mask->params.emplace_back();
        mask->params.front() = {kMaskBaseTime, *pParam};
        return kOk;
    };
    return changeFilters(hMedia, change, invalidAt(11470));
}

int32_t QZMediaClearMask(QZMedia* hMedia) {
    const auto body = [](Media& media) {
        // The old mask comes back from the exchange, so the filters are updated only if there was
        // one; a second clear just returns kOk.
        return std::exchange(media.effects.mask, std::nullopt) ? updateFilters(media) : kOk;
    };
    return withMedia(hMedia, body, invalidAt(11368));
}

QZMaskKeyFrameHandle* QZMediaAddMaskKeyFrameAnimation(QZMedia* hMedia, QZMask* hMask, const QZMaskKeyFrame* pKeyFrame) {
    return withMedia(hMedia, [&](Media& media) -> QZMaskKeyFrameHandle* {
        MediaMask* mask = maskOf(media, hMask);
        if (!mask || !isComplete(*mask) || !pKeyFrame || pKeyFrame->time < 0 || !isUsable(&pKeyFrame->param)) {
            return failWithNull(invalidError());
        }
        return handleAfterUpdate<QZMaskKeyFrameHandle>(media, &mask->params.emplace_back(recordOf(*pKeyFrame)));
    });
}

int32_t QZMediaUpdateMaskKeyFrameAnimation(QZMedia* hMedia, QZMask* hMask, QZMaskKeyFrameHandle* hKeyFrame,
                                           const QZMaskKeyFrame* pKeyFrame) {
    const auto change = [&](Media& media) {
        MediaMask* mask = maskOf(media, hMask);
        if (!mask) return invalidAt(11627);
        if (!isComplete(*mask)) return invalidAt(11635);
        if (mask->params.empty()) return invalidAt(11638);
        const auto record = findEntry(mask->params, hKeyFrame);
        if (record == mask->params.end()) return invalidAt(11649);
        if (!pKeyFrame || !isUsable(&pKeyFrame->param)) return invalidError();
        *record = recordOf(*pKeyFrame);
        return kOk;
    };
    return changeFilters(hMedia, change, invalidAt(11608));
}

int32_t QZMediaDeleteMaskKeyFrameAnimation(QZMedia* hMedia, QZMask* hMask, QZMaskKeyFrameHandle* hKeyFrame) {
    const auto change = [&](Media& media) {
        MediaMask* mask = maskOf(media, hMask);
        if (!mask) return invalidAt(11699);
        if (mask->params.empty()) return invalidAt(11702);
        const auto record = findEntry(mask->params, hKeyFrame);
        if (record == mask->params.end()) return invalidAt(11715);
        // If the first record goes, the next one becomes the record that QZUpdateMediaMaskParam
        // overwrites.
        mask->params.erase(record);
        return kOk;
    };
    return changeFilters(hMedia, change, invalidAt(11678));
}

int32_t QZMediaClearMaskKeyFrameAnimation(QZMedia* hMedia) {
    const auto body = [](Media& media) {
        auto& mask = media.effects.mask;
        if (!mask || mask->params.empty()) return kOk;
        // This takes the base record too. The mask and its handle stay, and the next
        // QZUpdateMediaMaskParam makes a new first record.
        mask->params.clear();
        return updateFilters(media);
    };
    return withMedia(hMedia, body, invalidAt(11763));
}
