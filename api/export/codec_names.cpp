/*
 * Turns host codec names into encoder names by the first matching rule of a table, returning a
 * name that no rule matches unchanged, and recognises profile names and sound file extensions.
 */
#include "api/export/codec_names.h"

#include <algorithm>
#include <span>

#include "platform/files.h"
#include "platform/text.h"

namespace tervyn {
namespace {

// Case counts here: "HEVC" matches no video rule and stays as it is.
bool contains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

struct Rule {
    bool (*matches)(std::string_view name, std::string_view pattern);
    std::string_view pattern;
    std::string_view encoder;
};

constexpr Rule kVideoRules[] = {
    {equalsIgnoringCase, "wmv2", "wmv2"}, {equalsIgnoringCase, "wmv1x", "wmv1"}, {equalsIgnoringCase, "wmv2x", "wmv2"},
    {contains, "264", "libx264"},         {contains, "photo - jpeg", "mjpeg"},   {contains, "hevc", "libx265"},
};

// The contains rules take in longer names too: "aac_low" holds "aac" and so becomes
// "libvo_aacenc".
constexpr Rule kAudioRules[] = {
    {equalsIgnoringCase, "wma7x", "wmav1"}, {equalsIgnoringCase, "wma8x", "wmav2"}, {equalsIgnoringCase, "ac3", "ac3"},
    {contains, "aac", "libvo_aacenc"},      {contains, "mp3", "libmp3lame"},        {contains, "amr_nb", "libamr_nb"},
    {contains, "amr_wb", "libamr_wb"},      {contains, "vorbis", "libvorbis"},
};

std::string translate(std::span<const Rule> rules, std::string_view name) {
    const auto rule = std::ranges::find_if(rules, [&](const Rule& r) { return r.matches(name, r.pattern); });
    return std::string(rule == rules.end() ? name : rule->encoder);
}

}  // namespace

std::string videoEncoderName(std::string_view hostName) {
    return translate(kVideoRules, hostName);
}

std::string audioEncoderName(std::string_view hostName) {
    return translate(kAudioRules, hostName);
}

bool isKnownVideoProfile(std::string_view name) {
    const std::string lower = lowerCaseAscii(name);
    // The first three must match whole, in upper or lower case, while a lower-case "high" anywhere
    // is enough, so "high10" passes.
    return lower == "baseline" || lower == "main" || lower == "extended" || contains(name, "high");
}

bool isAudioOnlyPath(std::string_view path) {
    constexpr std::string_view kExtensions[] = {".mp3", ".aac", ".m4a", ".m4r", ".wav", ".wma", ".flac"};
    return std::ranges::count(kExtensions, fileExtension(path)) > 0;
}

}  // namespace tervyn
