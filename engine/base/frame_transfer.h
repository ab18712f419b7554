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

// Copies the planes into `memory`, which holds at least bytesOf(shape).
void writeFrame(const AVFrame& frame, const worker::FrameShape& shape, std::span<std::byte> memory);
// A frame of its own with a copy of what `memory` holds; throws unless the shape makes sense and fits.
FramePtr readFrame(const worker::FrameShape& shape, std::span<const std::byte> memory);

}  // namespace tervyn::engine
