/*
 * Works out how many pads a filter would have from its option table and the settings of a text,
 * without an instance of the filter. padsAsked splits a rule into factors and sums the options in
 * each, while countOf finds an option's last setting or its default and turns it into a number by
 * the option's type. Counts and products are held at kLargestCount, so a huge request stays a
 * large number and does not overflow.
 */
#include "engine/base/filter_pads.h"

#include <algorithm>
#include <charconv>
#include <ranges>

#include "engine/base/av.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
}

namespace tervyn::engine {
namespace {

constexpr std::string_view kItemSeparators = " |+";
// Above any bound, and small enough that a product of a few counts cannot overflow.
constexpr int64_t kLargestCount = int64_t{1} << 20;

const AVOption* optionNamed(const AVClass* const* filter, const std::string& name) {
    // The search flag tells FFmpeg that the object is only a pointer to a class pointer, so the
    // table is searched with no filter behind it.
    void* const object = const_cast<const AVClass**>(filter);
    return av_opt_find(object, name.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
}

// FFmpeg reads a number as an expression, which could run for ever here; a count must be written out.
int64_t writtenCount(const std::string& text) {
    int64_t count = 0;
    const char* const end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, count);
    // A number too long for 64 bits is still a number, so it counts as the largest instead of
    // being refused as malformed. Text such as "4+4", or an empty one, fails the next check.
    if (error == std::errc::result_out_of_range) return kLargestCount;
    if (error != std::errc() || rest != end) fail(ErrorKind::Invalid, "a count \"" + text + "\" is not a number");
    return count;
}

int64_t sizeArea(const char* text) {
    int width = 0;
    int height = 0;
    if (!text) return 0;
    if (av_parse_video_size(&width, &height, text) < 0) {
        fail(ErrorKind::Invalid, std::string("\"") + text + "\" is not a video size");
    }
    // One side is widened first so that the product is taken in 64 bits. "8x8" gives 64.
    return int64_t{width} * height;
}

int64_t channelsOrItems(const char* text) {
    if (!text || !*text) return 0;
    AVChannelLayout layout{};
    // The layout is tried first because its text may hold a separator: "FL+FR" is two channels by
    // name. A text that is no layout, such as "a|b|c", has two separators and so three items.
    if (av_channel_layout_from_string(&layout, text) == 0) {
        const int channels = layout.nb_channels;
        av_channel_layout_uninit(&layout);
        return channels;
    }
    const std::string_view items(text);
    return 1 + std::ranges::count_if(items, [](char c) { return kItemSeparators.find(c) != std::string_view::npos; });
}

// The value that the settings give the option last, under any of its names.
const std::string* settingOf(const AVClass* const* filter, const AVOption& option,
                             const std::vector<OptionSetting>& settings) {
    for (const OptionSetting& setting : std::views::reverse(settings)) {
        const AVOption* named = optionNamed(filter, setting.name);
        // Aliases are separate entries of the table with the same offset, so comparing offsets
        // finds a setting made under another name.
        if (named && named->offset == option.offset) return &setting.value;
    }
    return nullptr;
}

int64_t countOf(const AVClass* const* filter, const std::string& name, const std::vector<OptionSetting>& settings) {
    const AVOption* option = optionNamed(filter, name);
    require(option != nullptr);
    const std::string* value = settingOf(filter, *option, settings);
    int64_t count = 0;
    switch (option->type) {
        case AV_OPT_TYPE_INT:
        case AV_OPT_TYPE_INT64: count = value ? writtenCount(*value) : option->default_val.i64; break;
        case AV_OPT_TYPE_IMAGE_SIZE: count = sizeArea(value ? value->c_str() : option->default_val.str); break;
        default: count = channelsOrItems(value ? value->c_str() : option->default_val.str); break;
    }
    // A negative number counts as zero, so it cannot lower the sum of a term.
    return std::clamp<int64_t>(count, 0, kLargestCount);
}

}  // namespace

int64_t padsAsked(const AVClass* const* filter, std::string_view rule, const std::vector<OptionSetting>& settings) {
    int64_t pads = 1;
    for (const auto factor : std::views::split(rule, '*')) {
        std::string_view term(factor.begin(), factor.end());
        if (term.starts_with('(') && term.ends_with(')')) term = term.substr(1, term.size() - 2);
        int64_t sum = 0;
        for (const auto name : std::views::split(term, '+'))
            sum += countOf(filter, std::string(name.begin(), name.end()), settings);
        // Capped after each factor, which keeps the next product within 64 bits however many
        // factors the rule has. For "n*(v+a)" with n 3, v 1 and a 1, pads goes from 1 to 3 and
        // then to 6.
        pads = std::min(pads * sum, kLargestCount);
    }
    return pads;
}

}  // namespace tervyn::engine
