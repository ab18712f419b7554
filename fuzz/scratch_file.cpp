/*
 * Puts fuzz input on disk under a folder named after the process id, so that fuzzers running side
 * by side don't overwrite each other's files.
 */
#include "fuzz/scratch_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tervyn::fuzz {
namespace {

class ScratchFolder {
public:
    ScratchFolder()
        : path_((std::filesystem::temp_directory_path() / ("tervyn-fuzz-" + std::to_string(getpid()))).string()) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The overload with an error code doesn't throw; an exception leaving a destructor would
        // end the process.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const std::string& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a reader gets the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    return path;
}

}  // namespace tervyn::fuzz
