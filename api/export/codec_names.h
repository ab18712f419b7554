// What hosts call codecs, profiles and sound files.
#pragma once

#include <string>
#include <string_view>

namespace tervyn {

// The encoder that the media engine is asked for.
std::string videoEncoderName(std::string_view hostName);
std::string audioEncoderName(std::string_view hostName);

bool isKnownVideoProfile(std::string_view name);
bool isAudioOnlyPath(std::string_view path);

}  // namespace tervyn
