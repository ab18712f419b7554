// Text templates: any number of styled and animated texts, optionally over a picture.

#include "captions/templates/template_values.h"
#include "captions/templates/templates.h"
#include "captions/text_effect_config.h"

namespace tervyn {
namespace {

constexpr std::string_view kDefaultFamily = "黑体";

// Used for the whole template and for each of its texts. A missing duration reads as 0 and becomes
// 3,000,000 microseconds.
int64_t durationOf(Json object) {
    const int64_t duration = readTime(object["duration"]);
    return duration != 0 ? duration : kDefaultTemplateDuration;
}

void readFont(CaptionItemParam& item, Json element, const std::string& folder) {
    const std::string font = element["fontFile"].stringOr();
    const std::string extension = fileExtension(font);
    const bool isFile = extension == ".ttf" || extension == ".otf";
    // The label engine takes a family that holds a slash for a file, which a template must not choose.
    const bool isFamily = !isFile && !font.empty() && font.find_first_of("/\\") == std::string::npos;
    // A font file must lie within the template's folder. One that leads out gives no path, and as
    // a file name is not tried as a family, the default family is used.
    const std::optional<std::string> file = isFile ? pathInside(folder, font) : std::nullopt;
    const bool named = file ? setFieldText(item.szFontPath, *file) : isFamily && setFieldText(item.szFontName, font);
    // Reached for an empty font, a refused one, or one too long for its field, so the text still
    // gets a font.
    if (!named) setFieldText(item.szFontName, kDefaultFamily);

    item.nFontSize = element["fontSize"].intOr(0);
    item.bVertical = element["vertical"].intOr(0);
    item.bBold = element["bold"].intOr(0);
    item.bItalic = element["italic"].intOr(0);
    item.bUnderline = element["underline"].intOr(0);
}

// Unlike the rectangle of a caption template, "showRect" holds left, top, right and bottom. [100,
// 50, 300, 90] gives a width of 200, a height of 40 and a centre of (200, 70).
void readPlacement(CaptionItemParam& item, Json element) {
    const Json rect = element["showRect"];
    item.fWidth = rect.at(2).floatOr(0) - rect.at(0).floatOr(0);
    item.fHeight = rect.at(3).floatOr(0) - rect.at(1).floatOr(0);
    item.fCenterX = rect.at(0).floatOr(0) + item.fWidth / 2;
    item.fCenterY = rect.at(1).floatOr(0) + item.fHeight / 2;
    item.fAngle = element["angle"].floatOr(0);

    const std::string alignment = element["alignment"].stringOr("center");
    // A missing alignment counts as "center", but an unknown word matches none of the three and
    // leaves the item's alignment as it was.
    if (alignment == "left") item.nAlignment = QZ_ALIGN_LEFT;
    if (alignment == "center") item.nAlignment = QZ_ALIGN_CENTER;
    if (alignment == "right") item.nAlignment = QZ_ALIGN_RIGHT;
}

void readColors(CaptionItem& item, Json element) {
    // Without a "textColor" the item keeps the colour it has. Background and karaoke colours start
    // from an empty colour instead.
    item.param.clrText = readOpaqueColor(element["textColor"], item.param.clrText);
    item.param.clrBackground = readOpaqueColor(element["background"]);
    item.param.clrKaraoke = readOpaqueColor(element["ktvColor"]);
    item.param.fAlpha = element["alpha"].floatOr(item.param.fAlpha);
    item.param.bMask = element["mask"].boolOr(false);
    // The shadow's keys count only when the flag is set; otherwise the item's shadow is untouched.
    // The outline below works the same way.
    if (element["shadow"].boolOr(false)) {
        item.shadow = {.bAutoColor = element["shadowAutoColor"].intOr(0),
                       .color = readOpaqueColor(element["shadowColor"]),
                       .fDistance = element["shadowDistance"].floatOr(0),
                       .fAngle = element["shadowAngle"].floatOr(0),
                       .fBlur = element["shadowBlur"].floatOr(0)};
    }
    if (element["outline"].boolOr(false)) {
        item.stroke.fWidth = element["outlineWidth"].floatOr(0);
        item.stroke.color = readOpaqueColor(element["outlineColor"]);
    }
}

// Must run after readColors, because the first colour of the effect's fill replaces the text
// colour. BuildTextStyleDescFromConfig later puts clrText back as that first stop. A path that
// leads out of the folder, or a config that does not load, leaves the item without this effect.
void readTextEffect(CaptionItem& item, Json element, const std::string& folder) {
    const std::optional<std::string> path = pathInside(folder, element["color_text"].stringOr());
    const std::optional<TextEffectConfig> config = path ? ParseTextEffectConfig(*path) : std::nullopt;
    if (!config) return;
    if (!config->fill.stops.empty()) item.param.clrText = config->fill.stops.front().color;
    item.effectPath = *path;
}

// A resource is named after its archive, which unpacks into a folder of that name, or into two of them.
std::optional<std::string> findAnimation(const std::string& folder, std::string resource) {
    // Removes the extension: "spin.zip" becomes "spin". Without a dot, rfind gives npos, the
    // minimum is the size, and nothing is erased. A bare ".zip" becomes empty and is refused
    // below.
    resource.erase(std::min(resource.rfind('.'), resource.size()));
    if (resource.empty()) return std::nullopt;
    // For "spin" this tries "spin/config.json" and then "spin/spin/config.json" in the template's
    // folder.
    for (const std::string& subFolder : {resource, resource + "/" + resource}) {
        if (auto path = configInside(folder, subFolder); path && fileExists(*path)) return path;
    }
    return std::nullopt;
}

// Puts one animation into the slot of its type, where a later one of the same type replaces it. An
// animation that is not found is skipped and the text stays.
void readAnimation(CaptionItem& item, Json animation, const std::string& folder) {
    const std::optional<std::string> path = findAnimation(folder, animation["anim_resource"].stringOr());
    if (!path) return;
    const std::string type = animation["anim_type"].stringOr();
    AnimationSlot slot{.package = AnimationPackage::read(*path)};
    if (type == "repeat") {
        // A repeating animation stores the length of one round in seconds, 1 if missing. The
        // others store a duration in microseconds through readTime.
        slot.cycleSeconds = animation["duration"].floatOr(1);
        item.slots[QZ_ANIMATION_SLOT_CYCLE] = std::move(slot);
    } else {
        slot.duration = readTime(animation["duration"]);
        // Any type other than "repeat" and "out", also a missing one, counts as an entrance.
        item.slots[type == "out" ? QZ_ANIMATION_SLOT_OUT : QZ_ANIMATION_SLOT_IN] = std::move(slot);
    }
}

void readElement(CaptionItem& item, Json element, const std::string& folder) {
    item.param.nDuration = durationOf(element);
    item.setText(element["textContent"].stringOr());
    readFont(item.param, element, folder);
    readPlacement(item.param, element);
    readColors(item, element);
    readTextEffect(item, element, folder);
    for (const Json animation : element["anims"].children()) readAnimation(item, animation, folder);
}

}  // namespace

std::shared_ptr<Caption> ParseTextTemplate(Json root, const std::string& path) {
    auto caption = newTemplateCaption(path, QZ_CAPTION_TEXT);
    CaptionParam& param = caption->param;
    const std::string folder = folderOf(path);
    param.fDesignWidth = static_cast<float>(root["width"].intOr(0));
    param.fDesignHeight = static_cast<float>(root["height"].intOr(0));
    param.nEndTime = durationOf(root);
    // One cycle is as long as the whole caption. An end time of 5,000,000 gives a cycle of
    // 5,000,000.
    param.fCycleDuration = static_cast<float>(param.nEndTime);
    if (!setFieldText(param.szImageName, root["name"].stringOr())) return nullptr;
    if (const Json background = root["background"]) {
        // The resource path is set only when there is a background, so a template of texts alone
        // does not point at a picture folder.
        if (!setFieldText(param.szResourcePath, folder)) return nullptr;
        if (background["type"].stringOr() == "image") readFrameTexts(*caption, background);
    }

    for (const Json element : root["text"].children()) {
        // The first text starts centred, white and opaque from addTemplateItem. Later ones start
        // from what addItem gives, which is also what their missing colours fall back on.
        readElement(caption->items.empty() ? addTemplateItem(*caption) : caption->addItem(), element, folder);
    }
    // The emptiness test must come first, since canBeLaidOut takes the first item. Only that item
    // is checked, not the ones after it.
    return !caption->items.empty() && canBeLaidOut(*caption) ? caption : nullptr;
}

}  // namespace tervyn
