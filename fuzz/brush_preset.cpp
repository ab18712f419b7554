// A brush preset, read and translated into the settings of the brush engine.
#include "doodle/brush_preset.h"
#include "fuzz/scratch_file.h"

using namespace tervyn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The cache reads each path once, so every input gets a cache of its own.
    BrushPresetCache cache;
    const OperationStyle style{.presetPath = fuzz::writeScratchFile("preset.json", data, size), .size = 20};
    buildBrushSettings(style, cache.loadBrushPreset(style.presetPath));
    return 0;
}
