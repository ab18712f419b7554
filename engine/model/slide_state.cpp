/*
 * Wraps the calls to the owner's callbacks for messages, drawing and the description of videos.
 * Each method works on a copy of the callbacks, so one that is running may replace them without a
 * deadlock.
 */
#include "engine/model/slide_state.h"

#include "engine/base/av.h"
#include "engine/decode/probe.h"

namespace tervyn::engine {

void SlideState::post(int32_t message, int32_t value) {
    if (const auto callback = callbacks.copy().message) callback(message, value);
}

bool SlideState::draw(FrameInfo& frame, ElementKind format, uint8_t* pixels) {
    const std::lock_guard lock(drawMutex_);
    const auto encode = callbacks.copy().encode;
    require(static_cast<bool>(encode));
    const int32_t result = encode(&frame, &format, int32_t{frame.width}, int32_t{frame.height}, pixels);
    // The callback's negative result is passed on as the error code of the failure.
    if (result < 0) throw Failure{result};
    return format == ElementKind::RgbaOrI420 && result == kEncodedAsI420;
}

VideoDescription SlideState::describe(const std::string& path) {
    return reading(path, [&] {
        VideoDescription description{};
        if (const auto loadVideo = callbacks.copy().loadVideo) {
            // Zero counts as a failure here, unlike in draw.
            if (loadVideo(path.c_str(), &description) <= 0)
                fail(ErrorKind::CannotOpen, "cannot open " + loggedName(path));
        } else {
            const MediaFacts facts = probe(path);
            description = {.duration = facts.duration, .hasVideo = facts.hasVideo(), .hasAudio = facts.hasAudio()};
        }
        // Applies to both branches, so that a host's negative or huge duration does not reach the
        // time arithmetic.
        description.duration = std::clamp<int64_t>(description.duration, 0, kEndless);
        return description;
    });
}

}  // namespace tervyn::engine
