/*
 * Loads a template file and hands its content to the reader of the requested kind, or wraps a
 * single picture as a sticker. A second step, readTemplateSurroundings, works on an existing
 * caption and takes extra settings from a config file near its pictures. The makers report failure
 * as null, while that step returns a code and treats an absent config file as success.
 */
#include "captions/templates/templates.h"

#include <filesystem>

#include "captions/templates/template_values.h"
#include "tervyn_base/error_code.h"
#include "tervyn_base/image.h"

namespace tervyn {
namespace {

constexpr int32_t kNoTemplateFolder = errorCodeAt(2579, ErrorKind::Invalid);
constexpr int32_t kMalformedTemplate = errorCodeAt(2603, ErrorKind::Invalid);

// Through the engine, which keeps why a file is none for the host, as it does for a media.
bool decodesAsPicture(const std::string& path) {
    // The picture is decoded only to learn whether it can be, and pngClose releases it on return.
    const std::unique_ptr<PngImage, decltype(&pngClose)> picture(pngLoad(path.c_str()), pngClose);
    return picture != nullptr;
}

}  // namespace

std::shared_ptr<Caption> CreateCaptionFromTemplate(const std::string& path, int32_t kind) {
    const JsonDocument document = JsonDocument::load(path);
    if (!document) return nullptr;
    switch (kind) {
        case QZ_TEMPLATE_CAPTION: return ParseCaptionTemplate(document.root(), path);
        case QZ_TEMPLATE_TEXT: return ParseTextTemplate(document.root(), path);
        case QZ_TEMPLATE_STICKER: return ParseStickerFile(document.root(), path);
        default: return nullptr;
    }
}

std::shared_ptr<Caption> CreateStickerFromImage(const std::string& path) {
    if (!decodesAsPicture(path)) return nullptr;
    auto caption = newTemplateCaption(path, QZ_CAPTION_STICKER);
    const std::filesystem::path file(path);
    const std::string folder = folderOf(path);
    // The image name below is the stem, "cat" for "cat.gif", so the full path is kept here to
    // preserve the extension.
    caption->pictureFile = folder + file.filename().string();
    const bool fits = setFieldText(caption->param.szResourcePath, folder) &&
                      setFieldText(caption->param.szImageName, file.stem().string());
    return fits ? caption : nullptr;
}

int32_t readTemplateSurroundings(Caption& caption) {
    CaptionParam& param = caption.param;
    const bool isSticker = param.nType == QZ_CAPTION_STICKER;
    // Text captions and captions without a resource path have nothing to read and succeed at once.
    if (!param.szResourcePath[0] || (!isSticker && param.nType != QZ_CAPTION_PLAIN)) return kOk;
    if (!isSticker && caption.sourcePath.empty()) return kNoTemplateFolder;

    // A sticker looks only in its own picture folder, a plain caption also further up from its
    // source file. folderOf drops whatever follows the last slash, so the resource path must end
    // in one: "/a/b" would lead to "/a/".
    const std::optional<std::string> text = readFile(isSticker ? folderOf(param.szResourcePath) + kConfigFileName
                                                               : nearestConfigFile(folderOf(caption.sourcePath)));
    // Reading and parsing are separate steps so that a missing file is fine but a broken one is an
    // error.
    if (!text) return kOk;
    const JsonDocument document = JsonDocument::parse(*text);
    if (!document) return kMalformedTemplate;
    const Json root = document.root();
    if (!isSticker) {
        caption.referenceFrame = {root["size"]["width"].intOr(0), root["size"]["height"].intOr(0)};
    } else if (!root["stickers"].at(0) && !root["pipList"] && root["type"].intOr(0) == 1) {
        // Stretching is turned off only for a lone sequence whose type is written as 1; here a
        // missing type counts as 0 and changes nothing.
        param.bStretch = 0;
    }
    return kOk;
}

}  // namespace tervyn
