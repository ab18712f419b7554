// How many pads a filter text asks a filter for, judged from its options before the filter is created.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AVClass;

namespace tervyn::engine {

// An option that a filter text sets, named as FFmpeg names it, with its value as FFmpeg reads it.
struct OptionSetting {
    std::string name;
    std::string value;
};

// What a rule of the filter list counts ("n*(v+a)": a product of terms, each an option or a sum of options in
// brackets), with each option the filter's class has that the settings leave out taking its default. An option counts
// as its number, a video size as its area, a text as its channels where it names a channel layout and as its items
// otherwise. Throws for a number that is not written out, which FFmpeg would read as an expression.
int64_t padsAsked(const AVClass* const* filter, std::string_view rule, const std::vector<OptionSetting>& settings);

}  // namespace tervyn::engine
