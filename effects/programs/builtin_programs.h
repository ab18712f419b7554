#pragma once

#include "effects/filter_data.h"
#include "effects/filter_program.h"

namespace tervyn {

// Gives a new program the built-in shader texts of its kind and macros. False for a kind that has none.
bool setBuiltinSources(FilterProgram& program);

// Whether a key looks at the colours around each pixel to find edges.
bool keysByEdges(const ChromaKeyData& settings);

// The macros that pick the chroma-key program for a kind-9 node's settings.
std::vector<ShaderMacro> chromaKeyMacros(const ChromaKeyData& settings);

}  // namespace tervyn
