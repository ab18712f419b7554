// FFmpeg's filters open what their options name as soon as they are created, and some open files of their own, so a
// filter text is judged before FFmpeg creates anything from it. The text is read with FFmpeg's own tokeniser and in
// the order in which FFmpeg reads it, so that no quoting makes it read one way here and another way there; each filter
// must then be on the list of those that touch nothing but their frames, and each option it sets on that filter's line.
#include "engine/base/filter_text.h"

#include <cstring>
#include <ranges>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/av.h"
#include "engine/base/filter_pads.h"
#include "engine/embedded.h"
#include "platform/text.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/opt.h>
}

namespace tervyn::engine {
namespace {

using Text = Owned<char, av_free>;
using OptionSet = std::unordered_set<std::string_view>;

struct AllowedFilter {
    OptionSet options;
    std::vector<std::string_view> padRules;
};

constexpr const char* kSpaces = " \n\t\r";
// FFmpeg's reading of a text takes time that grows with the square of its length, a minute for a few megabytes; no
// chain a person writes comes near this.
constexpr std::size_t kLongestText = 64 * 1024;
// FFmpeg links a filter's pads in lists that it walks for each pad, so a text may take minutes to read for asking many
// pads of one filter; each filter also costs time and often a frame of memory for every frame. No hand-written chain
// nears either bound: a grid of 8 x 8 pictures is 64 pads.
constexpr int64_t kMostPads = 64;
constexpr int kMostFilters = 256;
// A rule of the list that counts the pads of a filter from its options.
constexpr std::string_view kPadRule = "pads:";
// Options that every filter has; the others of that kind choose threads and hardware frames.
constexpr std::string_view kCommonOptions[] = {"enable"};
// A graph may begin with the options of its scalers, up to the first ";". FFmpeg keeps them from "flags=" on and
// adds them after the arguments of every scale filter, those of the text and those it puts in itself, so they are
// judged as the arguments of each of those.
constexpr std::string_view kScalerOptions = "sws_flags=";
constexpr std::string_view kScalerOptionsKept = "flags=";
constexpr std::string_view kScaler = "scale";

// Each line of the list is a filter, the options that a text may set on it and the rules that count its pads; lines
// of "#" are comments.
std::unordered_map<std::string_view, AllowedFilter> readAllowedFilters() {
    std::unordered_map<std::string_view, AllowedFilter> filters;
    for (const auto line : std::views::split(embedded::kFfmpegFilters, '\n')) {
        const std::string_view text(line.begin(), line.end());
        if (text.empty() || text.front() == '#') continue;
        auto words = std::views::split(text, ' ');
        auto word = words.begin();
        AllowedFilter& filter = filters[std::string_view((*word).begin(), (*word).end())];
        for (++word; word != words.end(); ++word) {
            const std::string_view name((*word).begin(), (*word).end());
            if (name.starts_with(kPadRule)) {
                filter.padRules.push_back(name.substr(kPadRule.size()));
            } else {
                filter.options.insert(name);
            }
        }
    }
    return filters;
}

const AllowedFilter* allowedFilter(const std::string& filter) {
    static const auto filters = readAllowedFilters();
    const auto found = filters.find(filter);
    return found == filters.end() ? nullptr : &found->second;
}

std::string takeToken(const char*& text, const char* ends) {
    return Text(allocated(av_get_token(&text, ends))).get();
}

void refuse(const std::string& filter, const std::string& why) {
    fail(ErrorKind::Invalid, "filter \"" + filter + "\" " + why);
}

// A link label: "[" name "]".
void skipLabels(const char*& text) {
    while (*(text += std::strspn(text, kSpaces)) == '[') {
        takeToken(++text, "]");
        if (*text != ']') fail(ErrorKind::Invalid, "a link label is not closed");
        ++text;
    }
}

// The options that the arguments set, each with its value, and one given by position named as FFmpeg names it: the
// option of the next place of the table (aliases share a place, constants have none), counted on from the option that
// the value before set, wherever FFmpeg found it, even in the table of a library the filter hands options on to; after
// an option that every filter has, from the first place again, less the place taken last. `options` is the filter's
// class, read without creating the filter.
std::vector<OptionSetting> settingsOf(const AVClass* const* options, const char* arguments) {
    static const AVClass* common = avfilter_get_class();
    void* const filter = const_cast<const AVClass**>(options);
    std::vector<OptionSetting> settings;
    const AVOption* option = nullptr;
    int place = -1;
    while (*arguments) {
        const char* shorthand = nullptr;
        if ((option = av_opt_next(options, option))) {
            if (option->type == AV_OPT_TYPE_CONST || option->offset == place) continue;
            place = option->offset;
            shorthand = option->name;
        }
        char* key = nullptr;
        char* value = nullptr;
        const int parsed =
            av_opt_get_key_value(&arguments, "=", ":", shorthand ? AV_OPT_FLAG_IMPLICIT_KEY : 0, &key, &value);
        const Text owners[] = {Text(key), Text(value)};
        require(parsed >= 0);
        if (*arguments) ++arguments;
        if (key) option = nullptr;
        const char* name = key ? key : shorthand;
        if (!av_opt_find(&common, name, nullptr, 0, 0)) {
            option = av_opt_find(filter, name, nullptr, 0, AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ);
            if (!option) fail(ErrorKind::Invalid, std::string("the filter has no option \"") + name + '"');
        }
        settings.push_back({name, value ? value : ""});
    }
    return settings;
}

void requireAllowed(const std::string& filter, const std::string& arguments) {
    const AllowedFilter* allowed = allowedFilter(filter);
    const AVFilter* known = avfilter_get_by_name(filter.c_str());
    if (!allowed || !known) refuse(filter, "is unknown or refused");
    if (arguments.empty()) return;
    if (!known->priv_class) refuse(filter, "takes no options");
    const std::vector<OptionSetting> settings = settingsOf(&known->priv_class, arguments.c_str());
    for (const OptionSetting& setting : settings) {
        if (!allowed->options.contains(setting.name) && !std::ranges::count(kCommonOptions, setting.name)) {
            refuse(filter, "may not set \"" + setting.name + '"');
        }
    }
    for (const std::string_view rule : allowed->padRules) {
        if (padsAsked(&known->priv_class, rule, settings) > kMostPads) refuse(filter, "asks for too many pads");
    }
}

// Empty when the text sets none. Quoting does not end them: FFmpeg looks for the ";" alone.
std::string takeScalerOptions(const char*& text) {
    if (!std::string_view(text).starts_with(kScalerOptions)) return "";
    const char* end = std::strchr(text, ';');
    if (!end) fail(ErrorKind::Invalid, "the options of the scalers are not ended");
    std::string options(text + kScalerOptions.size() - kScalerOptionsKept.size(), end);
    text = end + 1;
    return options;
}

std::string withScalerOptions(const std::string& arguments, const std::string& scalerOptions) {
    if (scalerOptions.empty() || arguments.empty()) return arguments + scalerOptions;
    return arguments + ':' + scalerOptions;
}

}  // namespace

void requireHarmlessFilters(const std::string& chain) {
    const NeutralLocale locale;
    if (chain.size() > kLongestText) fail(ErrorKind::Invalid, "the filter text is too long");
    const char* text = chain.c_str() + std::strspn(chain.c_str(), kSpaces);
    const std::string scalerOptions = takeScalerOptions(text);
    if (!scalerOptions.empty()) requireAllowed(std::string(kScaler), scalerOptions);
    char separator = '\0';
    int filters = 0;
    do {
        if (++filters > kMostFilters) fail(ErrorKind::Invalid, "the filter text has too many filters");
        skipLabels(text);
        const std::string instance = takeToken(text, "=,;[");
        const std::string filter = instance.substr(0, instance.find('@'));
        const std::string arguments = *text == '=' ? takeToken(++text, "[],;") : "";
        requireAllowed(filter, filter == kScaler ? withScalerOptions(arguments, scalerOptions) : arguments);
        skipLabels(text);
        text += std::strspn(text, kSpaces);
        separator = *text++;
    } while (separator == ',' || separator == ';');
    if (separator != '\0') fail(ErrorKind::Invalid, "the filter text goes on after its last filter");
}

}  // namespace tervyn::engine
