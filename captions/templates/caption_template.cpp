// Caption templates: a picture with one text box.

#include "captions/templates/template_values.h"
#include "captions/templates/templates.h"
#include "platform/image_file.h"

namespace tervyn {
namespace {

constexpr std::string_view kPlaceholderText = "请输入文字";
// A box narrower than this part of its height takes vertical text.
constexpr float kVerticalBoxRatio = 0.485f;

// The JSON numbers of the picture form and of the text box pass through here as integers, and a
// missing one becomes 0.
float wholeNumber(Json json) {
    return static_cast<float>(json.intOr(0));
}

// The form that only marks the text's rectangle in "image.png".
bool readPictureCaption(Caption& caption, CaptionItem& item, Json textRect, const std::string& folder) {
    const std::optional<PixelSize> picture = GDIPlusReadImageAttr(folder + "image.png");
    // The size is read before anything is stored. The caller turns false into null, so a
    // half-filled caption is not handed out.
    if (textRect.children().size() != 4 || !picture) return false;
    setFieldText(caption.param.szImageName, "image");
    caption.imageSize = {picture->width, picture->height};
    // The design size is the picture's own, which makes the rectangle's numbers pixels of that
    // picture.
    caption.param.fDesignWidth = static_cast<float>(picture->width);
    caption.param.fDesignHeight = static_cast<float>(picture->height);

    CaptionItemParam& box = item.param;
    item.setText(kPlaceholderText);
    box.fWidth = wholeNumber(textRect.at(2));
    box.fHeight = wholeNumber(textRect.at(3));
    // The rectangle is left, top, width, height, while the item keeps its centre. Half a size is
    // cut to a whole number first: [10, 20, 101, 50] gives a centre of 50 + 10 = 60 across and 25
    // + 20 = 45 down.
    box.fCenterX = std::trunc(box.fWidth / 2) + wholeNumber(textRect.at(0));
    box.fCenterY = std::trunc(box.fHeight / 2) + wholeNumber(textRect.at(1));
    // With a height of 200 the limit is 97, so a box 96 wide is vertical and one 98 wide is not.
    box.bVertical = box.fWidth < box.fHeight * kVerticalBoxRatio;
    return true;
}

// Turns the padding, given as left, top, right and bottom in design units, into edges as fractions
// of the design size. With a width of 400, a padding of 40 on both sides gives 0.1 and 1 - 0.1 =
// 0.9. A size of 0 is not divided by: the text then reaches from 0 to 1.
void readTextRegion(CaptionItemParam& item, const CaptionParam& caption, Json padding) {
    const auto share = [&](size_t side, float length) {
        return length > 0 ? wholeNumber(padding.at(side)) / length : 0;
    };
    item.fTextLeft = share(0, caption.fDesignWidth);
    item.fTextTop = share(1, caption.fDesignHeight);
    item.fTextRight = 1 - share(2, caption.fDesignWidth);
    item.fTextBottom = 1 - share(3, caption.fDesignHeight);
}

// Without stretching, the first two numbers of "textPadding" are the centre of the box and not a
// distance from an edge.
void readTextBox(CaptionItemParam& item, Json root) {
    item.fCenterX = wholeNumber(root["textPadding"].at(0));
    item.fCenterY = wholeNumber(root["textPadding"].at(1));
    item.fWidth = wholeNumber(root["textWidth"]);
    item.fHeight = wholeNumber(root["textHeight"]);
}

void readLook(CaptionItem& item, Json root) {
    item.setText(root["textContent"].stringOr(kPlaceholderText));
    item.param.bVertical = root["vertical"].intOr(0);
    item.param.clrText = readColor(root["textColor"], item.param.clrText);
    item.param.fAngle = root["tAngle"].floatOr(0);
    // Half of the template's width is stored, so 6 becomes 3.
    item.stroke.fWidth = root["strokeWidth"].floatOr(0) / 2;
    item.stroke.color = readOpaqueColor(root["strokeColor"]);
    item.stroke.fReserved3 = root["strokeColor"] ? 1 : 0;
}

}  // namespace

std::shared_ptr<Caption> ParseCaptionTemplate(Json root, const std::string& path) {
    auto caption = newTemplateCaption(path, QZ_CAPTION_PLAIN);
    CaptionParam& param = caption->param;
    CaptionItem& item = addTemplateItem(*caption);
    const std::string folder = folderOf(path);
    if (!setFieldText(param.szResourcePath, folder)) return nullptr;
    // This form ends here: name, sizes and look come from the picture and the rectangle, and the
    // keys read further down are ignored.
    if (const Json textRect = root["textRect"]) {
        return readPictureCaption(*caption, item, textRect, folder) ? caption : nullptr;
    }

    if (!setFieldText(param.szImageName, root["name"].stringOr())) return nullptr;
    param.fDesignWidth = root["width"].floatOr(0);
    param.fDesignHeight = root["height"].floatOr(0);
    param.bStretch = root["stretchability"].intOr(0) != 0;
    const int64_t duration = readTime(root["duration"]);
    param.fCycleDuration = static_cast<float>(duration);
    // The cycle keeps the template's own duration while the caption lasts at least the default. A
    // duration of 1.2 seconds repeats every 1,200,000 microseconds within a caption of 3,000,000.
    param.nEndTime = item.param.nDuration = std::max(duration, kDefaultTemplateDuration);
    readFrameTexts(*caption, root);
    readLook(item, root);
    // The same "textPadding" has two meanings, so bStretch must have been read before this line.
    param.bStretch ? readTextRegion(item.param, param, root["textPadding"]) : readTextBox(item.param, root);
    return canBeLaidOut(*caption) ? caption : nullptr;
}

}  // namespace tervyn
