/*
 * Builds the encoders for an output file and later completes it. Each encoder adds its stream as
 * it is built, so the header is written after both; finish drains both before the trailer.
 */
#include "engine/output/media_writer.h"

#include "engine/output/encoder_names.h"

namespace tervyn::engine {

MediaWriter::MediaWriter(const OutputSettings& settings) : muxer_(settings.path) {
    if (muxer_.defaultVideoCodec() != AV_CODEC_ID_NONE) video_.emplace(muxer_, settings.video);
    if (muxer_.defaultAudioCodec() != AV_CODEC_ID_NONE) {
        if (settings.hasSound || !video_) {
            audio_.emplace(muxer_, settings.audio);
        } else {
            // A wrong name is an error before the first project with sound, too.
            findEncoder(AVMEDIA_TYPE_AUDIO, settings.audio.codec, muxer_.defaultAudioCodec());
        }
    }
    if (!video_ && !audio_) fail(ErrorKind::UnknownContainer, settings.path + " can hold neither picture nor sound");
    muxer_.start(settings.indexFirst);
}

void MediaWriter::finish(const std::stop_token& stop) {
    if (video_) video_->finish();
    if (audio_) audio_->finish();
    // Leaving here skips the rename, and the muxer's destructor removes the temporary file.
    throwIfStopped(stop);
    muxer_.finish();
}

}  // namespace tervyn::engine
