// Files and paths. Paths are UTF-8, and nothing here throws.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tervyn {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a C stream that child processes do not inherit; null on failure.
File FileOpenUtf8(const std::string& path, std::string_view mode);

// True for a regular file; a folder, pipe or device is none.
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
// Whether both paths lead to one file, whatever their spelling and through any links. False when either is missing.
bool isSameFile(const std::string& first, const std::string& second);

inline constexpr size_t kDefaultFileLimit = size_t{256} << 20;

// The bytes of a regular file; nothing when it cannot be read or holds more than `limit`.
std::optional<std::string> readFile(const std::string& path, size_t limit = kDefaultFileLimit);
// Writes under a temporary name and renames, so that a failure leaves an earlier file as it was.
bool writeFile(const std::string& path, std::string_view bytes);

// Tells a cache whether a file is still the one that it read, at the cost of one stat: a file put in its place has
// another inode, and one written over has another size or time, to the nanosecond where the file system keeps it.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// Nothing for what is not a regular file.
std::optional<FileStamp> fileStamp(const std::string& path);

// The path with every "\" turned into "/", as names inside templates and packages need.
std::string withForwardSlashes(std::string_view path);
// The extension with its dot, in lower case: ".png". Empty without one.
std::string fileExtension(std::string_view path);
// The folder part, with or without its last "/". A path without a folder is returned as it is.
std::string GetPathDirUtf8(std::string_view path, bool keepSeparator);
// The name of the folder that holds the last component: "b" for "/a/b/c.json". A bare name is returned as it is.
std::string GetParentDirNameUtf8(std::string_view path);

// Joins a name taken from a template or package to its folder. Nothing when the name is absolute or leads out,
// by ".." or through a symbolic link.
std::optional<std::string> pathInside(const std::string& folder, std::string_view name);

}  // namespace tervyn
