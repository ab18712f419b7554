// The benchmarks' side of the library. They use the public interface only, on files in the working directory.
#pragma once

#include <functional>
#include <map>
#include <source_location>
#include <stdexcept>
#include <string>

#include "tervyn.h"

namespace bench {

constexpr int kFps = 30;

constexpr int64_t seconds(double value) {
    return static_cast<int64_t>(value * QZ_SECOND + 0.5);
}

// Throws for an error code and for a null handle.
template <typename Result>
Result check(Result result, std::source_location where = std::source_location::current()) {
    if (!(result > Result{}))
        throw std::runtime_error(std::string(where.file_name()) + ':' + std::to_string(where.line()) + " failed");
    return result;
}

void resize(QZProject* project, int width, int height);

struct Clip {
    QZScene* scene;
    QZMedia* media;
};
// A scene of the main track that plays a file from `cutStart` on. Times are seconds.
Clip addClip(QZProject* project, const char* path, double start, double end, double cutStart = 0);

// A caption of one line of white text with a black outline, centred across the frame; times are seconds.
struct OutlinedCaption {
    std::string text;
    double start;
    double end;
    float centreY;  // of the frame's height, from the top
    int fontSize;
    float strokeWidth;
};
QZCaptionItem* addOutlinedCaption(QZProject* project, const OutlinedCaption& caption);

// Each gets a new 1920 x 1080 project and its own name, and may print "name value" lines.
using Workloads = std::map<std::string, std::function<void(QZProject*, const std::string&)>>;
Workloads exportWorkloads();
Workloads previewWorkloads();
Workloads sideBySideWorkloads();

}  // namespace bench
