// A caption, text or sticker template: the first byte chooses the kind, the rest is its "config.json".
#include <tervyn.h>

#include "fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string path = tervyn::fuzz::writeScratchFile("config.json", data + 1, size - 1);
    QZCaption* caption = QZCreateCaptionFromConfigure(path.c_str(), data[0] % 3);
    if (!caption) return 0;
    CaptionParam param{};
    QZGetCaptionParam(caption, &param);
    for (int32_t i = 0; i < QZCaptionGetItemCount(caption); ++i) {
        CaptionItemParam item{};
        QZCaptionGetItemCaptionParam(caption, i, &item);
    }
    QZDeleteCaption(caption);
    return 0;
}
