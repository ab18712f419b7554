/*
 * Reads WebP through the animation decoder of libwebp's demux library, after webpSize has checked
 * the header's dimensions.
 */
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <memory>

#include "platform/image/codec.h"

namespace tervyn::image_codec {

std::optional<PixelSize> webpSize(Bytes bytes) {
    PixelSize size;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &size.width, &size.height)) return std::nullopt;
    return isSaneImageSize(size.width, size.height) ? std::optional(size) : std::nullopt;
}

// The animation decoder reads stills too, and gives an animation's first frame.
std::optional<Image> decodeWebp(Bytes bytes) {
    const auto size = webpSize(bytes);
    WebPAnimDecoderOptions options;
    if (!size || !WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
    options.color_mode = MODE_BGRA;
    // This only points at the caller's bytes, which have to outlive the decoder.
    const WebPData data{bytes.data(), bytes.size()};
    const std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(
        WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
    uint8_t* canvas = nullptr;
    int endTime = 0;
    if (!decoder || !WebPAnimDecoderGetNext(decoder.get(), &canvas, &endTime)) return std::nullopt;
    Image image = blankImage(size->width, size->height);
    // The canvas belongs to the decoder and goes with it, so the pixels are copied out. It has the
    // full picture size even where the first frame covers only a part.
    std::copy_n(canvas, image.pixels.size(), image.pixels.begin());
    return image;
}

}  // namespace tervyn::image_codec
