// Finds the pictures of a caption on disk, and which of them belongs to a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "captions/caption.h"
#include "captions/pictures/animated_image.h"

namespace tervyn {

// Microseconds from the start of the sequence.
struct CaptionFrameRange {
    int64_t begin = 0;
    int64_t end = 0;

    int64_t length() const { return end - begin; }
};

// Never changed once it is loaded.
struct CaptionFrameSet {
    std::vector<CaptionFrame> frames;
    // Two are an intro and a loop, and a third is played at the caption's end. Otherwise the first one loops.
    std::vector<CaptionFrameRange> ranges;
    // The frames share the caption's cycle evenly, whatever their times.
    bool playsEvenly = false;
    // Without frames, the animated picture that gives them as they are asked for.
    std::unique_ptr<AnimatedImage> animation;
};

// Without frames when no picture is found, or when the caption's image name leads out of its folder.
std::shared_ptr<CaptionFrameSet> LoadCaptionFrames(const Caption& caption);

// The file to show at a timeline time, or an empty path.
std::string SelectCaptionFrame(const CaptionFrameSet& set, const CaptionParam& caption, int64_t time);

// The picture that a stretching caption is laid out by; empty when there is none.
std::string stretchPicturePath(const Caption& caption);

// The picture files that drawing the caption reads: the one that it stretches around its text, or else its frames or
// the animated file that gives them. Some may be empty paths. Loads its frames if nothing has yet.
std::vector<std::string> captionPictureFiles(Caption& caption);

}  // namespace tervyn
