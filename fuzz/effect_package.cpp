// The "config.json" of an effect package, read into the programs of its passes.
#include "effects/filter_program.h"
#include "fuzz/scratch_file.h"
#include "render/context/opengl_ctx.h"

using namespace tervyn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OpenglCtx ctx;
    FilterProgram first(VFT_ID_ANIMATION);
    first.configPath = fuzz::writeScratchFile("config.json", data, size);
    const FilterNode node{.kind = VFT_ID_ANIMATION, .enabled = 1, .endTime = 2};
    QZLoadEffectConfig(ctx, first, node);
    return 0;
}
