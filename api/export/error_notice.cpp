/*
 * Turns an export's failure code into the notice for the host's error callback, or into nothing
 * when the kind has no notice or no failed file is known.
 */
#include "api/export/error_notice.h"

#include <utility>

#include "tervyn_base/error_code.h"
#include "tervyn_base/slide.h"

namespace tervyn {
namespace {

constexpr int32_t kFirstFileKind = 2;
constexpr int32_t kLastFileKind = 4;
constexpr int32_t kFirstEngineKind = 5;
constexpr int32_t kLastEngineKind = 13;
constexpr int32_t kEngineFailureKind = 14;

// The path is forgotten once told, so that a later failure is not blamed on it.
std::optional<ErrorNotice> fileNotice(VirtualVideoObj& project) {
    std::string path = std::exchange(project.loadFailedPath, {});
    // The project's own record comes first; the engine is asked only when that is empty.
    if (path.empty()) {
        // Zeroed so that the path stays empty if the engine writes nothing.
        char enginePath[kFailedPathSize] = {};
        apiGetLoadFailedFilePath(project.slide, enginePath);
        path = enginePath;
    }
    if (path.empty()) return std::nullopt;
    return ErrorNotice{apiIsFileExist(path.c_str()) ? QZ_NOTIFY_FILE_UNREADABLE : QZ_NOTIFY_FILE_MISSING, path};
}

}  // namespace

std::optional<ErrorNotice> errorNoticeFor(VirtualVideoObj& project, int32_t failure) {
    if (errorKind(failure) == ErrorKind::OutOfMemory) return ErrorNotice{QZ_NOTIFY_OUT_OF_MEMORY};
    const auto kind = static_cast<int32_t>(errorKind(failure));
    if (kind >= kFirstFileKind && kind <= kLastFileKind) return fileNotice(project);
    // These kinds reach the host under their own number: kind 7 gives code 7.
    if (kind >= kFirstEngineKind && kind <= kLastEngineKind) return ErrorNotice{kind};
    if (kind == kEngineFailureKind) return ErrorNotice{QZ_NOTIFY_ENGINE_FAILURE};
    return std::nullopt;
}

}  // namespace tervyn
