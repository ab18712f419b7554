// Reads the pass objects of a package's configuration. Members of the wrong type count as absent.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/json.h"
#include "effects/filter_program.h"

namespace tervyn {

// None for anything but an array.
std::vector<Json> elementsOf(Json list);

// The file that a package calls `name`; nothing when that leads out of `folder`.
std::optional<std::string> packageFile(const std::string& folder, std::string_view name);

// A pass of the "effect", "other" or root form. A `packageName` replaces the pass's name as the cipher name.
// 1, or an error code for a file name that leads out of the package.
int32_t QZLoadEffectPass(FilterProgram& program, Json object, const std::string& folder,
                         const std::string& packageName);

// The same for a pass of the "shaders" form.
int32_t QZLoadEffectShadersPass(FilterProgram& program, Json object, const std::string& folder);

// Turns the passes read from a "shaders" list into a chain: they get distinct names, and "frameBuffer" samplers read
// the pass before.
void QZNormalizeShadersConfig(std::span<FilterProgram* const> passes, std::span<const Json> objects);

}  // namespace tervyn
