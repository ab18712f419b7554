#pragma once

#include <memory>
#include <mutex>

#include "render/base/path.h"
#include "text/font/raster.h"

struct FT_LibraryRec_;

namespace tervyn {

// The process's FreeType instance. Neither it nor its faces are thread-safe: hold `lock()` around every call.
class FontLibrary {
public:
    // Faces keep the library alive, so they may be destroyed at any point of the process's exit.
    static std::shared_ptr<FontLibrary> shared();

    FontLibrary();
    ~FontLibrary();

    [[nodiscard]] std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }
    FT_LibraryRec_* handle() const { return handle_; }

private:
    std::mutex mutex_;
    FT_LibraryRec_* handle_ = nullptr;
};

// Writes the anti-aliased coverage of `path` (non-zero winding, in pixels) into a zeroed one-channel bitmap.
// False when the path is not finite or too complex. Any thread.
bool fillPath(Raster& target, const Path& path);

}  // namespace tervyn
