// What the engine and its filter worker say to each other. Both are built from the same tree, so a message is the
// bytes of one of these records; each side still checks every size and shape it receives.
#pragma once

#include <cstdint>
#include <type_traits>

namespace tervyn::engine::worker {

// The worker's descriptors: the control socket, which it is started with, and the pictures or samples going in and
// those coming out, which come with Setup.
inline constexpr int kControlDescriptor = 3;
inline constexpr int kInputDescriptor = 4;
inline constexpr int kOutputDescriptor = 5;

inline constexpr char kProgramName[] = "tervyn-filter-worker";

// Pictures go in through a ring of this many slots at the start of the input memory, where the worker reads them in
// place; one that is larger than a slot, and sound, lie after the slots. The worker keeps one slot free of what its
// chain holds, copying a picture rather than holding the last.
inline constexpr int kInputSlots = 4;

enum class MediaKind : int32_t { Video, Audio };

// A frame as laid out in shared memory from its first byte (frame_transfer.h).
struct FrameShape {
    MediaKind kind = MediaKind::Video;
    int32_t format = -1;  // an AVPixelFormat or AVSampleFormat
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 0;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t aspectNumerator = 0;
    int32_t aspectDenominator = 1;
    int32_t colorRange = 0;
    int32_t colorSpace = 0;
    int32_t colorPrimaries = 0;
    int32_t colorTransfer = 0;
    int32_t chromaLocation = 0;
    int64_t pts = 0;
    int64_t duration = 0;
};

enum class RequestKind : int32_t {
    Setup,  // followed by the chain's text; the two memory files come with it
    Push,   // the input holds `frame`
    End,    // no more input
    Pull,
    Restart,  // the chain set up anew as it was at its start, in place of the one before
};

struct Request {
    RequestKind kind = RequestKind::Pull;
    int32_t timeBaseNumerator = 1;
    int32_t timeBaseDenominator = 1;
    // Of Push and End: then pull up to this many frames and give the last of them.
    int32_t most = 0;
    // Of Push: the input slot that holds `frame`, or -1 for the memory after the slots.
    int32_t slot = -1;
    FrameShape frame;  // of Setup: what the chain's input will be like
};

enum class ReplyKind : int32_t {
    Started,   // the first message, once the worker's libraries are loaded
    Ready,     // to Setup and Restart
    Unfit,     // to Setup and Restart: the chain parses but cannot be built for such frames; followed by the reason
    Refused,   // to Setup and Restart: the chain does not parse; followed by the reason
    Taken,     // to Push and End that pull nothing
    Frame,     // to Pull, and Push and End that pull: the output holds `frame`
    Again,     // to Pull, and Push and End that pull: more input is needed
    Ended,     // to Pull, and Push and End that pull
    Failed,    // to Push, End or Pull: followed by the cause
    Log,       // a line of FFmpeg's log, before the reply it belongs to; followed by the text
    Progress,  // another frame has come out of a Push or End that pulls, before its reply
};

struct Reply {
    ReplyKind kind = ReplyKind::Failed;
    int32_t logLevel = 0;
    // Of Frame, Again and Ended to a Push or End: how many frames came out, and whether the chain has ended.
    int32_t count = 0;
    int32_t ended = 0;
    // Of every reply to a request: a bit for each input slot that the chain still holds, which the engine must not
    // write into.
    uint32_t heldSlots = 0;
    FrameShape frame;
};

static_assert(std::is_trivially_copyable_v<Request> && std::is_trivially_copyable_v<Reply>);

}  // namespace tervyn::engine::worker
