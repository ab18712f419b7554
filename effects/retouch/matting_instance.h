#pragma once

#include <mutex>
#include <span>
#include <string>

#include "core/media_look.h"

namespace tervyn {

// One media's instance of the matting module, made for its first frame and closed with this object. Any thread.
class MattingInstance {
public:
    explicit MattingInstance(const AiMatting& settings) : mode_(settings.mode), config_(settings.config) {}
    ~MattingInstance();

    bool serves(const AiMatting& settings) const { return settings.mode == mode_ && settings.config == config_; }

    // Lets the module work on packed pixels with straight alpha. 1, also when it gives no instance; -36 without it.
    int32_t QZRunMattora(uint8_t* pixels, int width, int height) const;

private:
    int32_t mode_;
    std::string config_;
    mutable std::mutex mutex_;
    mutable void* instance_ = nullptr;
};

}  // namespace tervyn
