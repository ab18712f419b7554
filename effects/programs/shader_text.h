// Turns the sources of a filter program into the texts that GL compiles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "effects/filter_program.h"

namespace tervyn {

// The bytes of a shader or script file; nothing when it is unreadable, empty or longer than 81,920 bytes.
std::optional<std::string> QZReadFileToBuffer(const std::string& path);

// Replaces every occurrence of a pattern, which must not be empty, from left to right.
std::string QZStringReplaceAll(std::string text, std::string_view pattern, std::string_view replacement);

// Nothing when the program's file cannot be read.
std::optional<std::string> vertexTextOf(const FilterProgram& program);
std::optional<std::string> fragmentTextOf(const FilterProgram& program);

}  // namespace tervyn
