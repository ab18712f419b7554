// The text and look of caption items.

#include <cstring>

#include "api/captions/caption_edit.h"
#include "core/log.h"
#include "core/numeric.h"
#include "platform/text.h"

using namespace tervyn;

namespace {

// Both sides are checked before the assignment, so a null on either side returns `missing` and
// leaves `to` as it was. The caller picks the code: the shadow and stroke setters pass
// invalidError(), while their getters pass a site of their own for a null output pointer.
template <typename Block>
int32_t copyBlock(const Block* from, Block* to, int32_t missing) {
    if (!from || !to) return missing;
    *to = *from;
    return kOk;
}

// A null list, or a count of zero or below, gives an empty vector, which is how a host clears
// styles or selections. With a count of 3 the elements 0 to 2 are copied, so the host's array must
// hold at least `count` blocks and may be freed after the call.
template <typename Block>
std::vector<Block> listOf(const Block* blocks, int32_t count) {
    return blocks && count > 0 ? std::vector<Block>(blocks, blocks + count) : std::vector<Block>();
}

}  // namespace

QZCaptionItem* QZCreateCaptionItem(QZCaption* hCaption, CaptionItemParam* pParam) {
    return withCaption(hCaption, invalidError(), [&](Caption& caption) -> QZCaptionItem* {
        if (!pParam) return failWithNull(invalidError());
        // One bad value replaces both. For a caption running from 2000 to 5000, a duration of 0
        // with a start of 500 becomes start 0 and duration 3000, so the item covers the whole
        // caption. The new values are written through pParam, so the host sees them in its own
        // record.
        if (pParam->nDuration < 1 || pParam->nStartTime < 0) {
            pParam->nStartTime = 0;
            pParam->nDuration = boundedTime(caption.param.nEndTime) - boundedTime(caption.param.nStartTime);
        }
        // Either a font path or a font name is enough. The test comes before addItem, so a refusal
        // leaves no half-made item in the caption.
        if (!pParam->szFontPath[0] && !pParam->szFontName[0]) return failWithNull(invalidError());
        CaptionItem& item = caption.addItem();
        item.setParam(*pParam);
        return registerItem(item);
    });
}

int32_t QZCaptionGetItemCaptionParam2(QZCaptionItem* hCaptionItem, CaptionItemParam* pParam) {
    return withCaption(hCaptionItem, invalidAt(3093), [&](CaptionItem& item) {
        // The log reads the caption through item.owner, so an item must still have its owner here.
        QZLogPrint(SdkLogLevel::Debug, "%s hCaptionItem:%p pCaptionList:%p fontsize:%d size(%.1f %.1f)\n",
                   "QZCaptionGetItemCaptionParam2", address(item), address(*item.owner), item.param.nFontSize,
                   item.owner->measuredSize.width, item.owner->measuredSize.height);
        // A null pParam carries site 3095 and a bad item handle 3093, which tells the two failures
        // apart. The copy takes item.param alone: a size set through QZUpdateCaptionItemFontSize
        // lives in fontSizeOverride and does not appear in it.
        return copyBlock(&item.param, pParam, invalidAt(3095));
    });
}

int32_t QZUpdateCaptionItemParam(QZCaptionItem* hCaptionItem, const CaptionItemParam* pParam) {
    return changeCaption(hCaptionItem, invalidAt(3359), [&](CaptionItem& item) {
        // This has to come before the log, which already reads pParam.
        if (!pParam) return invalidError();
        // The temporary std::string lives until the end of this statement, so its c_str() stays
        // valid for the whole log call.
        QZLogPrint(SdkLogLevel::Debug, "%s hCaptionItem:%p fontsize:%d old text:%s new text:%s\n",
                   "QZUpdateCaptionItemParam", address(item), pParam->nFontSize, item.param.szText,
                   std::string(fieldText(pParam->szText)).c_str());
        item.setParam(*pParam);
        return kOk;
    });
}

int32_t QZUpdateCaptionItemText(QZCaptionItem* hCaptionItem, const char* szText) {
    // The body returns nothing here, while others return a code; changeCaption takes both kinds.
    return changeCaption(hCaptionItem, invalidAt(3400), [&](CaptionItem& item) {
        QZLogPrint(SdkLogLevel::Debug, "%s hCaptionItem:%p old text:%s new text:%s\n", "QZUpdateCaptionItemText",
                   address(item), item.param.szText, orEmpty(szText));
        // A null szText is treated as empty text, not as an error.
        item.setText(orEmpty(szText));
    });
}

int32_t QZUpdateCaptionItemFontSize(QZCaptionItem* hCaptionItem, float fFontSize) {
    // The size goes into fontSizeOverride and item.param.nFontSize keeps its old value.
    // QZCaptionMeasureSetFontSize sets the override back to 0 when it writes nFontSize.
    return changeCaption(hCaptionItem, invalidAt(3442), [&](CaptionItem& item) { item.fontSizeOverride = fFontSize; });
}

int32_t QZUpdateCaptionItemColor(QZCaptionItem* hCaptionItem, float fRed, float fGreen, float fBlue, float fAlpha) {
    return changeCaption(hCaptionItem, invalidAt(3456), [&](CaptionItem& item) {
        // The colour is written into item.param, so QZCaptionGetItemCaptionParam2 reports it
        // afterwards. The four channels are stored as passed, without a range check.
        item.param.clrText = {fRed, fGreen, fBlue, fAlpha};
    });
}

int32_t QZSetCaptionItemShadow(QZCaptionItem* hCaptionItem, const CaptionItemShadow* pShadow) {
    // The log dereferences pShadow, hence the guard. The item handle has not been looked up yet,
    // so its pointer value is printed and nothing behind it is read.
    if (pShadow) {
        // The binding needs `color` to have exactly four members in this order; adding or removing
        // one stops this line from compiling.
        const auto& [red, green, blue, alpha] = pShadow->color;
        QZLogPrint(SdkLogLevel::Debug, "%s hCaptionItem:%p auto:%d clr(%.3f %.3f %.3f %.3f)\n", __func__,
                   static_cast<void*>(hCaptionItem), pShadow->bAutoColor, red, green, blue, alpha);
    }
    // With a null pShadow, copyBlock returns invalidError() and the item keeps its former shadow.
    return changeCaption(hCaptionItem, invalidAt(3481),
                         [&](CaptionItem& item) { return copyBlock(pShadow, &item.shadow, invalidError()); });
}

int32_t QZGetCaptionItemShadow(QZCaptionItem* hCaptionItem, CaptionItemShadow* pShadow) {
    return changeCaption(hCaptionItem, invalidAt(3499),
                         [&](CaptionItem& item) { return copyBlock(&item.shadow, pShadow, invalidAt(3502)); });
}

int32_t QZSetCaptionItemStroke(QZCaptionItem* hCaptionItem, const CaptionItemStroke* pStroke) {
    // The whole block is replaced. To alter one field, a host first reads the current block with
    // QZGetCaptionItemStroke, changes it and passes it back.
    return changeCaption(hCaptionItem, invalidAt(3520),
                         [&](CaptionItem& item) { return copyBlock(pStroke, &item.stroke, invalidError()); });
}

int32_t QZGetCaptionItemStroke(QZCaptionItem* hCaptionItem, CaptionItemStroke* pStroke) {
    return changeCaption(hCaptionItem, invalidAt(3537),
                         [&](CaptionItem& item) { return copyBlock(&item.stroke, pStroke, invalidAt(3539)); });
}

// With nEnable 0 the background is cleared and pBackground is ignored, so it may be null. With
// nEnable set, a null pBackground is refused and the old background stays.
int32_t QZSetCaptionItemBackground(QZCaptionItem* hCaptionItem, int32_t nEnable,
                                   const CaptionItemBackground* pBackground) {
    if (pBackground) {
        QZLogPrint(SdkLogLevel::Debug, "%s nEnable:%d type:%d (additionalSize:%.3f %.3f) (offset:%.3f %.3f)\n",
                   __func__, nEnable, pBackground->nType, pBackground->fAdditionalWidth, pBackground->fAdditionalHeight,
                   pBackground->fOffsetX, pBackground->fOffsetY);
    }
    // Static storage lets the lambda use kNone without capturing it, and gives copyBlock an
    // address to read from.
    static constexpr CaptionItemBackground kNone{};
    return changeCaption(hCaptionItem, invalidAt(3562), [&](CaptionItem& item) {
        return copyBlock(nEnable ? pBackground : &kNone, &item.background, invalidError());
    });
}

int32_t QZGetCaptionItemBackground(QZCaptionItem* hCaptionItem, CaptionItemBackground* pBackground) {
    return withCaption(hCaptionItem, 0, [&](CaptionItem& item) {
        // A colour without a positive channel counts as having no background. That case, a bad
        // handle and a null pBackground give 0, and the host's block is left untouched, so the
        // result must be checked before the block is read.
        return hasPositiveChannel(item.background.color) ? copyBlock(&item.background, pBackground, 0) : 0;
    });
}

int32_t QZSetCaptionItemEffectConfigure(QZCaptionItem* hCaptionItem, const char* szConfig) {
    constexpr const char* kFunction = "QZSetCaptionItemEffectConfigure";
    return changeCaption(hCaptionItem, invalidAt(3628), [&](CaptionItem& item) {
        // The limit matches the getter, which copies a path only when it is shorter than
        // kTextSize.
        if (!fits(szConfig, kTextSize)) return invalidError();
        QZLogPrint(SdkLogLevel::Debug, "%s hCaptionItem:%p szConfig:%s\n", kFunction, address(item), orEmpty(szConfig));
        // The second line adds the path being replaced, so it has to be printed before the
        // assignment below.
        if (!isEmpty(szConfig)) {
            QZLogPrint(SdkLogLevel::Debug, "%s hCaptionItem:%p szConfig:%s szConfigOld:%s\n", kFunction, address(item),
                       szConfig, item.effectPath.c_str());
        }
        // An empty szConfig removes the effect by leaving an empty path.
        item.effectPath = orEmpty(szConfig);
        return kOk;
    });
}

int32_t QZGetCaptionItemEffectConfigure(QZCaptionItem* hCaptionItem, char* szConfig) {
    withCaption(hCaptionItem, 0, [&](CaptionItem& item) {
        const std::string& path = item.effectPath;
        // The size plus one includes the terminator: a path of 10 characters writes 11 bytes. The
        // host's buffer should therefore hold kTextSize bytes, the largest amount that can be
        // written.
        if (szConfig && !path.empty() && path.size() < kTextSize) std::memcpy(szConfig, path.c_str(), path.size() + 1);
    });
    // The result is 0 whether or not a path was copied. A host that needs to know can empty its
    // buffer first and look at it afterwards.
    return 0;
}

int32_t QZSetCaptionItemTextStyle(QZCaptionItem* hCaptionItem, const CaptionTextStyle* pTextStyleList, int32_t nCount) {
    constexpr const char* kFunction = "QZSetCaptionItemTextStyle";
    return changeCaption(hCaptionItem, invalidAt(3705), [&](CaptionItem& item) {
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hCaptionItem:%p pTextStyleList:%p count:%d text_size:%d\n", kFunction,
                   address(*item.owner), address(item), static_cast<const void*>(pTextStyleList), nCount,
                   static_cast<int>(fieldText(item.param.szText).size()));
        // The new list replaces the old one instead of being merged with it, so a null list or a
        // count of 0 removes the styles. The log below walks the stored copy, so it shows what was
        // kept.
        item.styles = listOf(pTextStyleList, nCount);
        for (int index = 0; const CaptionTextStyle& style : item.styles) {
            QZLogPrint(SdkLogLevel::Debug, "%s(%p) index:%d start:%d end:%d fontsize:%.3f\n", kFunction,
                       address(*item.owner), index++, style.nStart, style.nEnd, style.fFontSize);
        }
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) OUT\n", kFunction, address(*item.owner));
    });
}

int32_t QZSetCaptionItemSelectText(QZCaptionItem* hCaptionItem, const CaptionTextSelect* pTextSelectList,
                                   int32_t nCount) {
    constexpr const char* kFunction = "QZSetCaptionItemSelectText";
    return changeCaption(hCaptionItem, invalidAt(3782), [&](CaptionItem& item) {
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hCaptionItem:%p pTextSelectList:%p count:%d\n", kFunction,
                   address(*item.owner), address(item), static_cast<const void*>(pTextSelectList), nCount);
        // Selections are replaced as a whole, like the styles, and their start and end are kept as
        // the host gave them.
        item.selections = listOf(pTextSelectList, nCount);
        for (int index = 0; const CaptionTextSelect& selection : item.selections) {
            QZLogPrint(SdkLogLevel::Debug, "%s(%p) index:%d start:%d end:%d\n", kFunction, address(*item.owner),
                       index++, selection.nStart, selection.nEnd);
        }
        QZLogPrint(SdkLogLevel::Debug, "%s(%p) hCaptionItem:%p out\n", kFunction, address(*item.owner), address(item));
    });
}
