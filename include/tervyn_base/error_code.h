// The form of the error codes that the library and the media engine share.
#pragma once

#include <cstdint>
#include <source_location>

namespace tervyn {

inline constexpr int32_t kOk = 1;

enum class ErrorKind : int32_t {
    None = 0,
    StepFailed = 1,
    CannotOpen = 2,
    CameraNotOpen = 3,
    CannotDecode = 4,
    UnknownContainer = 5,
    CannotCreateOutput = 6,
    NoVideoEncoder = 7,
    VideoEncoderRefused = 8,
    NoAudioEncoder = 9,
    AudioEncoderRefused = 10,
    ContainerRefused = 11,
    EncodingFailed = 12,
    WritingFailed = 13,
    NothingToExport = 14,
    OutOfMemory = 16,
    Invalid = 17,
    ShaderInput = 25,
    GlContext = 27,
};

inline constexpr int32_t kErrorSiteUnit = 65536;

constexpr int32_t errorCodeAt(int32_t site, ErrorKind kind) {
    return -(site * kErrorSiteUnit + static_cast<int32_t>(kind));
}

// The code of a check that failed on the caller's line.
constexpr int32_t errorCode(ErrorKind kind, std::source_location where = std::source_location::current()) {
    return errorCodeAt(static_cast<int32_t>(where.line()), kind);
}

// The commonest failure: an invalid handle, argument or state.
constexpr int32_t invalidError(std::source_location where = std::source_location::current()) {
    return errorCode(ErrorKind::Invalid, where);
}

constexpr ErrorKind errorKind(int32_t code) {
    return code < 0 ? static_cast<ErrorKind>(-static_cast<int64_t>(code) % kErrorSiteUnit) : ErrorKind::None;
}

}  // namespace tervyn
