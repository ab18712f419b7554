#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tervyn {

struct CaptureFormat {
    uint32_t fourcc = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// One Video4Linux device that streams pictures through mapped buffers.
class CaptureDevice {
public:
    // The device files of all cameras, in the order of their numbers.
    static std::vector<std::string> list();

    explicit CaptureDevice(const std::string& path);
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;
    ~CaptureDevice();

    // Nothing when the device is no camera.
    std::optional<std::string> name() const;
    std::optional<CaptureFormat> format() const;
    // Asks for a pixel format and a size; the device answers with the nearest that it has.
    std::optional<CaptureFormat> requestFormat(uint32_t fourcc, int width, int height);

    bool start();
    // Shows `use` the newest waiting picture and drops older ones. It waits up to `timeoutMs` for the first.
    void takeNewest(int timeoutMs, const std::function<void(std::span<const uint8_t>)>& use);

private:
    bool control(unsigned long request, void* argument) const;

    int descriptor_;
    std::vector<std::span<uint8_t>> buffers_;
};

}  // namespace tervyn
