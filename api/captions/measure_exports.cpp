// A measure is a caption made from our own stretching template, whose picture has no margins and is never drawn.

#include "api/captions/caption_edit.h"
#include "captions/templates/templates.h"
#include "core/log.h"
#include "pipeline/measure/caption_measuring.h"
#include "platform/system.h"
#include "platform/text.h"
#include "tervyn/caption_measure.h"

using namespace tervyn;

namespace {

// A relative path, which resourcePath turns into a full one when a measure is created.
constexpr std::string_view kMeasureTemplate = "caption_measure/config.json";

// Matches one break and nothing else: "\n" and "\r\n" do, "\n\n" and "a\n" do not. A null pointer
// must not reach this function, since a string_view cannot be built from one; callers test for
// empty text first.
bool isLoneLineBreak(std::string_view text) {
    return text == "\n" || text == "\r\n";
}

// Runs `change` on the measure's first item.
template <typename Change>
int32_t changeMeasure(QZCaptionMeasure* handle, int32_t noHandleSite, int32_t noItemSite, Change&& change) {
    // The measure is looked up first so that a bad handle and a missing item report different
    // sites, such as 140 and 154 when setting the text.
    if (!findRecord(handle)) return invalidAt(noHandleSite);
    return changeCaption(QZCaptionGetItemCaption(handle, 0), invalidAt(noItemSite), change);
}

// The change is made while this call's arguments are evaluated, so the OUT line is printed after
// the work. The result passes through unchanged.
int32_t loggingEnd(const char* function, QZCaptionMeasure* handle, int32_t result) {
    QZLogPrint(SdkLogLevel::Debug, "%s hMeasure:%p OUT\n", function, static_cast<void*>(handle));
    return result;
}

}  // namespace

void QZUnInit(void) {
    guarded([] { releaseCaptionMeasuring(); });
}

QZCaptionMeasure* QZCreateCaptionMeasure(const char* szText, int32_t nFontSize, const char* szFontPathOrName) {
    // Forwards a frame width of 0, which ends up in measureWidth.
    return QZCreateCaptionMeasure2(0, szText, nFontSize, szFontPathOrName);
}

QZCaptionMeasure* QZCreateCaptionMeasure2(int32_t nFrameWidth, const char* szText, int32_t nFontSize,
                                          const char* szFontPathOrName) {
    return guarded([&]() -> QZCaptionMeasure* {
        // The length check on the font makes sure that it fits into szFontPath further down.
        if (isEmpty(szText) || nFontSize <= 0 || !fits(szFontPathOrName, kPathSize))
            return failWithNull(invalidError());
        const auto caption = CreateCaptionFromTemplate(resourcePath(kMeasureTemplate), QZ_TEMPLATE_CAPTION);
        // A template that cannot be loaded is reported as CannotOpen, apart from the bad arguments
        // above.
        if (!caption) return failWithNull(errorCode(ErrorKind::CannotOpen));
        caption->isMeasure = true;
        caption->measureWidth = nFrameWidth;
        // Relies on the template defining at least one item.
        CaptionItem& item = caption->items.front();
        // For a lone line break the template's own text stays in place. QZCaptionMeasureSetText
        // refuses the same input instead.
        if (!isLoneLineBreak(szText)) item.setText(szText);
        item.param.nFontSize = nFontSize;
        setFieldText(item.param.szFontPath, orEmpty(szFontPathOrName));
        QZLogPrint(SdkLogLevel::Debug, "%s hMeasure:%p szText:%s nFontSize:%d szFontPathOrName:%s\n",
                   "QZCreateCaptionMeasure2", address(*caption), szText, nFontSize, item.param.szFontPath);
        // Registration comes last, so no other thread can find the measure by its handle while the
        // fields above are being set without a lock.
        return registerCaption(caption);
    });
}

int32_t QZDeleteCaptionMeasure(QZCaptionMeasure* hMeasure) {
    if (!hMeasure) return invalidAt(119);
    QZLogPrint(SdkLogLevel::Debug, "%s IN hMeasure:%p\n", __func__, static_cast<void*>(hMeasure));
    // A measure is registered like other captions, so the ordinary delete handles it. When it
    // belongs to no project, that amounts to releasing it.
    const int32_t result = QZDeleteCaption(hMeasure);
    QZLogPrint(SdkLogLevel::Debug, "%s OUT\n", __func__);
    return result;
}

QZSize QZCaptionGetMeasureSize(QZCaptionMeasure* hMeasure) {
    const QZSize size = QZGetCaptionSize(hMeasure);
    QZLogPrint(SdkLogLevel::Debug, "%s hMeasure:%p rtMeasure(%.3f %.3f)\n", __func__, static_cast<void*>(hMeasure),
               size.width, size.height);
    return size;
}

int32_t QZCaptionMeasureSetText(QZCaptionMeasure* hMeasure, const char* szText) {
    QZLogPrint(SdkLogLevel::Debug, "%s hMeasure:%p szText:%s\n", __func__, static_cast<void*>(hMeasure),
               orEmpty(szText));
    // This test has to come before the line-break test, which would build a string_view from a
    // null szText. With a null handle both are skipped, and changeMeasure reports site 140.
    if (hMeasure && isEmpty(szText)) return invalidAt(142);
    if (hMeasure && isLoneLineBreak(szText)) return invalidAt(150);
    const auto change = [&](CaptionItem& item) { item.setText(szText); };
    return loggingEnd(__func__, hMeasure, changeMeasure(hMeasure, 140, 154, change));
}

int32_t QZCaptionMeasureSetFontSize(QZCaptionMeasure* hMeasure, int32_t nFontSize) {
    QZLogPrint(SdkLogLevel::Debug, "%s hMeasure:%p nFontSize:%d\n", __func__, static_cast<void*>(hMeasure), nFontSize);
    if (hMeasure && nFontSize <= 0) return invalidAt(179);
    const auto change = [&](CaptionItem& item) {
        item.param.nFontSize = nFontSize;
        // Clears a size set earlier through QZUpdateCaptionItemFontSize, so that the new nFontSize
        // counts.
        item.fontSizeOverride = 0;
    };
    return loggingEnd(__func__, hMeasure, changeMeasure(hMeasure, 177, 183, change));
}

int32_t QZCaptionMeasureSetFontPathOrName(QZCaptionMeasure* hMeasure, const char* szFontPathOrName) {
    const char* font = orEmpty(szFontPathOrName);
    QZLogPrint(SdkLogLevel::Debug, "%s hMeasure:%p szFontPathOrName:%s\n", __func__, static_cast<void*>(hMeasure),
               font);
    const auto change = [&](CaptionItem& item) {
        // The length has not been checked before, so the result of setFieldText decides: a name
        // that cannot be stored is refused. A null font is passed on as an empty name.
        return setFieldText(item.param.szFontName, font) ? kOk : invalidError();
    };
    return loggingEnd(__func__, hMeasure, changeMeasure(hMeasure, 211, 215, change));
}

int32_t QZCaptionMeasureSetOrientation(QZCaptionMeasure* hMeasure, int32_t bVertical) {
    // The alignment and spacing setters below work the same way: the value is stored as passed,
    // and the two sites tell a bad measure from a missing item.
    return changeMeasure(hMeasure, 243, 247, [&](CaptionItem& item) { item.param.bVertical = bVertical; });
}

int32_t QZCaptionMeasureSetAlignment(QZCaptionMeasure* hMeasure, int32_t nAlignment) {
    return changeMeasure(hMeasure, 270, 274, [&](CaptionItem& item) { item.param.nAlignment = nAlignment; });
}

int32_t QZCaptionMeasureSetWordSpacing(QZCaptionMeasure* hMeasure, float fSpacing) {
    return changeMeasure(hMeasure, 296, 300, [&](CaptionItem& item) { item.param.fWordSpacing = fSpacing; });
}

int32_t QZCaptionMeasureSetLineSpacing(QZCaptionMeasure* hMeasure, float fSpacing) {
    return changeMeasure(hMeasure, 322, 326, [&](CaptionItem& item) { item.param.fLineSpacing = fSpacing; });
}

int32_t QZCaptionMeasureSetBackground(QZCaptionMeasure* hMeasure, int32_t nEnable,
                                      const CaptionItemBackground* pBackground) {
    if (!hMeasure) return invalidAt(348);
    // The item's handle is passed on instead of using changeMeasure, because
    // QZSetCaptionItemBackground already runs changeCaption for the item. Its rules apply here
    // too: nEnable 0 clears the background, and a null pBackground is then accepted.
    QZCaptionItem* item = QZCaptionGetItemCaption(hMeasure, 0);
    return item ? QZSetCaptionItemBackground(item, nEnable, pBackground) : invalidAt(352);
}
