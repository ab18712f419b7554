// The text is split with FFmpeg's own tokeniser, so that no quoting makes it read one way here and another way there.
#include "engine/base/filter_text.h"

#include <cstring>
#include <string_view>

#include "engine/base/av.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/opt.h>
}

namespace tervyn::engine {
namespace {

using Text = Owned<char, av_free>;

constexpr std::string_view kRefusedFilters[] = {
    // They write reports.
    "ametadata", "metadata", "libvmaf", "psnr", "signature", "ssim", "vidstabdetect", "vidstabtransform", "vmafmotion",
    // They open their argument with any of FFmpeg's protocols.
    "amovie", "movie", "subtitles", "cover_rect", "find_rect", "removelogo", "derain", "sr", "dnn_classify",
    "dnn_detect", "dnn_processing",
    // They load code.
    "frei0r", "frei0r_src", "ladspa", "lv2", "openclsrc", "program_opencl",
    // They change the options of other filters later on.
    "asendcmd", "sendcmd", "azmq", "zmq",
    // They sleep.
    "acue", "cue", "arealtime", "realtime"};

// Useful filters with one option that writes a file.
struct WritingOption {
    std::string_view filter;
    std::string_view name;
};
constexpr WritingOption kWritingOptions[] = {{"curves", "plot"}, {"deshake", "filename"}, {"firequalizer", "dumpfile"}};

std::string takeToken(const char*& text, const char* ends) {
    return Text(allocated(av_get_token(&text, ends))).get();
}

void skipLabels(const char*& text) {
    while (*(text += std::strspn(text, " \n\t\r")) == '[') {
        takeToken(++text, "]");
        if (*text) ++text;
    }
}

// An unnamed value after the first might stand in the option's place.
bool maySet(std::string_view option, const char* arguments) {
    for (int unnamed = 0; *arguments; arguments += *arguments != '\0') {
        char* key = nullptr;
        char* value = nullptr;
        require(av_opt_get_key_value(&arguments, "=", ":", AV_OPT_FLAG_IMPLICIT_KEY, &key, &value) >= 0);
        const Text owners[] = {Text(key), Text(value)};
        if (key ? key == option : ++unnamed > 1) return true;
    }
    return false;
}

bool isHarmless(const std::string& filter, const std::string& arguments) {
    if (!avfilter_get_by_name(filter.c_str()) || std::ranges::count(kRefusedFilters, filter)) return false;
    return std::ranges::none_of(kWritingOptions, [&](const WritingOption& option) {
        return option.filter == filter && maySet(option.name, arguments.c_str());
    });
}

}  // namespace

void requireHarmlessFilters(const std::string& chain) {
    for (const char* text = chain.c_str(); *text; text += *text != '\0') {
        skipLabels(text);
        const std::string instance = takeToken(text, "=,;[");
        const std::string filter = instance.substr(0, instance.find('@'));
        const std::string arguments = *text == '=' ? takeToken(++text, "[],;") : "";
        if (!isHarmless(filter, arguments)) fail(ErrorKind::Invalid, "filter \"" + filter + "\" is unknown or refused");
        skipLabels(text);
    }
}

}  // namespace tervyn::engine
