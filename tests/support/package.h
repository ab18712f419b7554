#pragma once

#include <map>
#include <string>

namespace tervyn::test {

// Writes an effect package into a new scratch folder and gives the path of its "config.json".
std::string writePackage(const std::string& config, const std::map<std::string, std::string>& files = {});

// A fragment shader that writes the expression `color`, in which `uv` is the texture coordinate and `picture` the texel
// of `inputImageTexture` there.
std::string fragmentShader(const std::string& declarations, const std::string& color);

// A script for "Transform.js" whose `onSeek(t, context)` has this body. It can use `filter`, the default filter,
// `duration`, and the members of `Tervyn` without their prefix.
std::string seekScript(const std::string& body);

// The "config.json" of one of the packages in examples/, such as "effects/bloom".
std::string examplePackage(const std::string& name);

}  // namespace tervyn::test
