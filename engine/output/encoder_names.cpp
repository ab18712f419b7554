#include "engine/output/encoder_names.h"

#include "platform/text.h"

namespace tervyn::engine {
namespace {

// Names that FFmpeg no longer uses.
constexpr std::pair<std::string_view, const char*> kRenamed[] = {
    {"libvo_aacenc", "aac"}, {"libamr_nb", "libopencore_amrnb"}, {"libamr_wb", "libvo_amrwbenc"}};

const AVCodec* findByName(std::string name) {
    for (const auto& [old, current] : kRenamed) {
        if (name == old) name = current;
    }
    // "opus" and "vorbis" name both a codec and an unfinished encoder of it; the codec is what is meant.
    const AVCodec* encoder = avcodec_find_encoder_by_name(name.c_str());
    if (encoder && !(encoder->capabilities & AV_CODEC_CAP_EXPERIMENTAL)) return encoder;
    const AVCodecDescriptor* codec = avcodec_descriptor_get_by_name(name.c_str());
    return codec ? avcodec_find_encoder(codec->id) : nullptr;
}

}  // namespace

const AVCodec& findEncoder(AVMediaType type, const std::string& name, AVCodecID defaultCodec) {
    const AVCodec* encoder = name.empty() ? avcodec_find_encoder(defaultCodec) : findByName(lowerCaseAscii(name));
    if (!encoder || encoder->type != type) {
        fail(type == AVMEDIA_TYPE_VIDEO ? ErrorKind::NoVideoEncoder : ErrorKind::NoAudioEncoder,
             "no encoder for " + (name.empty() ? avcodec_get_name(defaultCodec) : name));
    }
    return *encoder;
}

}  // namespace tervyn::engine
