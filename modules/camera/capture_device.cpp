/*
 * Opens a V4L2 device node and streams pictures from it through memory shared with the driver. A
 * caller opens the path, may agree on a format, then calls start, which maps the buffers and
 * queues them; takeNewest borrows a filled buffer and hands it back. Requests to the driver go
 * through control, which reports a failed open as false too, so the constructor itself signals
 * nothing.
 */
#include "modules/camera/capture_device.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tervyn {
namespace {

constexpr int kMostDevices = 64;
constexpr uint32_t kBufferCount = 4;
constexpr uint32_t kCapture = V4L2_BUF_TYPE_VIDEO_CAPTURE;

v4l2_buffer mappedBuffer(uint32_t index = 0) {
    return {.index = index, .type = kCapture, .memory = V4L2_MEMORY_MMAP};
}

CaptureFormat formatOf(const v4l2_pix_format& format) {
    return {format.pixelformat, static_cast<int>(format.width), static_cast<int>(format.height),
            static_cast<int>(format.bytesperline)};
}

}  // namespace

std::vector<std::string> CaptureDevice::list() {
    std::vector<std::string> cameras;
    for (int number = 0; number < kMostDevices; ++number) {
        const std::string path = "/dev/video" + std::to_string(number);
        // A number without a device file fails to open and so has no name. The search goes on past
        // it, because numbers can have gaps.
        if (CaptureDevice(path).name()) cameras.push_back(path);
    }
    return cameras;
}

// O_NONBLOCK makes a dequeue fail at once when no picture waits, which is how takeNewest knows
// that it has drained the queue.
CaptureDevice::CaptureDevice(const std::string& path)
    : descriptor_(open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}

CaptureDevice::~CaptureDevice() {
    for (const auto buffer : buffers_) munmap(buffer.data(), buffer.size());
    if (descriptor_ >= 0) close(descriptor_);
}

std::optional<std::string> CaptureDevice::name() const {
    constexpr uint32_t kNeeded = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
    v4l2_capability capability{};
    // device_caps describes this node alone, so a camera's extra node that carries only metadata
    // is left out.
    if (!control(VIDIOC_QUERYCAP, &capability) || (capability.device_caps & kNeeded) != kNeeded) return std::nullopt;
    const auto* card = reinterpret_cast<const char*>(capability.card);
    return std::string(card, strnlen(card, sizeof capability.card));
}

std::optional<CaptureFormat> CaptureDevice::format() const {
    v4l2_format format{.type = kCapture};
    return control(VIDIOC_G_FMT, &format) ? std::optional(formatOf(format.fmt.pix)) : std::nullopt;
}

std::optional<CaptureFormat> CaptureDevice::requestFormat(uint32_t fourcc, int width, int height) {
    v4l2_format format{.type = kCapture};
    format.fmt.pix = {.width = static_cast<uint32_t>(width),
                      .height = static_cast<uint32_t>(height),
                      .pixelformat = fourcc,
                      .field = V4L2_FIELD_NONE};
    return control(VIDIOC_S_FMT, &format) ? std::optional(formatOf(format.fmt.pix)) : std::nullopt;
}

bool CaptureDevice::start() {
    v4l2_requestbuffers request{.count = kBufferCount, .type = kCapture, .memory = V4L2_MEMORY_MMAP};
    if (!control(VIDIOC_REQBUFS, &request)) return false;
    // The driver may grant another number of buffers than was asked for, so its answer is what
    // counts.
    for (uint32_t index = 0; index < request.count; ++index) {
        v4l2_buffer buffer = mappedBuffer(index);
        if (!control(VIDIOC_QUERYBUF, &buffer)) return false;
        void* memory = mmap(nullptr, buffer.length, PROT_READ, MAP_SHARED, descriptor_, buffer.m.offset);
        if (memory == MAP_FAILED) return false;
        // The position in the list equals the driver's index, by which takeNewest finds the
        // memory. Adding it before queueing lets the destructor unmap it even if a later step
        // fails.
        buffers_.emplace_back(static_cast<uint8_t*>(memory), buffer.length);
        if (!control(VIDIOC_QBUF, &buffer)) return false;
    }
    uint32_t type = kCapture;
    return control(VIDIOC_STREAMON, &type);
}

void CaptureDevice::takeNewest(int timeoutMs, const std::function<void(std::span<const uint8_t>)>& use) {
    pollfd ready{.fd = descriptor_, .events = POLLIN};
    // The result needs no check: after a timeout the first dequeue fails and nothing is shown.
    poll(&ready, 1, timeoutMs);
    std::optional<v4l2_buffer> newest;
    // One round per buffer at most, so a fast camera cannot hold the loop. With buffers A, B and C
    // filled, A goes back when B arrives, B when C arrives, and C is shown.
    for (size_t taken = 0; taken < buffers_.size(); ++taken) {
        v4l2_buffer buffer = mappedBuffer();
        if (!control(VIDIOC_DQBUF, &buffer)) break;
        if (newest) control(VIDIOC_QBUF, &*newest);
        newest = buffer;
    }
    if (!newest) return;
    const auto bytes = buffers_.at(newest->index);
    // A compressed picture fills only part of its buffer. The bytes belong to the driver again
    // after the next step, so `use` must not keep the span. A damaged picture is skipped but its
    // buffer still goes back.
    if (!(newest->flags & V4L2_BUF_FLAG_ERROR)) use(bytes.first(std::min<size_t>(newest->bytesused, bytes.size())));
    control(VIDIOC_QBUF, &*newest);
}

bool CaptureDevice::control(unsigned long request, void* argument) const {
    if (descriptor_ < 0) return false;
    while (ioctl(descriptor_, request, argument) != 0) {
        // A signal can interrupt the call before it has done its work, so only that failure is
        // tried again.
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace tervyn
