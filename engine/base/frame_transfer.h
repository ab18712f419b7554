// Frames in shared memory: their planes one after another from the first byte, each row aligned.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "engine/base/av.h"
#include "engine/base/worker_protocol.h"

namespace tervyn::engine {

// A picture of 16384 x 16384 in 8 bits a channel takes this; a shape beyond it is refused.
inline constexpr std::size_t kLargestFrameBytes = std::size_t{1} << 30;

// The shape of a frame of the engine's, or nothing for one that cannot be passed: a hardware frame, a size or a
// format that FFmpeg does not know.
std::optional<worker::FrameShape> shapeOf(const AVFrame& frame, worker::MediaKind kind);
// The bytes that a frame of that shape takes, or nothing for a shape that makes no sense.
std::optional<std::size_t> bytesOf(const worker::FrameShape& shape);

// The bytes of an input slot for pictures like `like`, from the start of one slot to the next; 0 for sound.
std::size_t slotBytesOf(const worker::FrameShape& like);
// Whether a frame of that many bytes may go through a slot for pictures like `like`.
bool fitsASlot(const worker::FrameShape& like, std::size_t bytes);
// Where the input memory holds the frame of a slot, or of -1, the memory after the slots.
std::size_t slotOffset(const worker::FrameShape& like, int slot);

// Copies the planes into `memory`, which holds at least bytesOf(shape).
void writeFrame(const AVFrame& frame, const worker::FrameShape& shape, std::span<std::byte> memory);
// A frame of its own with a copy of what `memory` holds; throws unless the shape makes sense and fits.
FramePtr readFrame(const worker::FrameShape& shape, std::span<const std::byte> memory);
// A picture whose planes are those that `buffer` holds, which it takes; throws unless the shape makes sense and fits.
FramePtr frameOver(const worker::FrameShape& shape, AVBufferRef* buffer);

}  // namespace tervyn::engine
