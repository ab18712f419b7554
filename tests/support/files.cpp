/*
 * Gives tests a scratch folder, paths into the source tree and the output of shell commands. The
 * folder's name is chosen on first use, and a test listener deletes the folder and forgets the
 * name when a test ends, so the next test gets a new one.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/files.h"
#include "platform/system.h"

namespace tervyn::test {
namespace fs = std::filesystem;
namespace {

class ScratchFolder : public testing::EmptyTestEventListener {
public:
    fs::path path() {
        std::lock_guard lock(mutex_);
        if (path_.empty()) path_ = temporaryFolder() / ("tervyn-test-" + createGuid());
        return path_;
    }

private:
    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        std::error_code ignored;
        // The error code keeps a failed removal from throwing out of the listener.
        if (!path_.empty()) fs::remove_all(path_, ignored);
        path_.clear();
    }

    std::mutex mutex_;
    fs::path path_;
};

// Registered during static initialisation, before tests run. GoogleTest owns the listener after
// Append and deletes it.
ScratchFolder* const scratchFolder = [] {
    auto* listener = new ScratchFolder;
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
}();

}  // namespace

std::string scratchPath(std::string_view name) {
    const fs::path path = scratchFolder->path() / name;
    // With an empty name the path ends in a slash, so its parent is the scratch folder itself,
    // which is made here.
    fs::create_directories(path.parent_path());
    return path;
}

std::string scratchFile(std::string_view name, std::string_view bytes) {
    const std::string path = scratchPath(name);
    EXPECT_TRUE(writeFile(path, bytes)) << path;
    return path;
}

std::string sourcePath(std::string_view name) {
    return fs::path(TERVYN_SOURCE_DIR) / name;
}

std::string runCommand(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "re");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char chunk[1 << 16];
    while (const size_t count = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, count);
    // The output has been read to its end by now, so the command cannot be stuck on a full pipe
    // while pclose waits for it.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

}  // namespace tervyn::test
