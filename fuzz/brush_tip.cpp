// A brush tip file: the first byte chooses GBR, GIH or PNG, the rest is the file.
#include "doodle/brush/gbr_brush.h"
#include "doodle/brush/image_pipe_brush.h"
#include "doodle/brush/png_brush.h"
#include "doodle/resource_interface.h"
#include "fuzz/scratch_file.h"

using namespace tervyn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CoreResourceInterfaceImpl resources;
    switch (data[0] % 3) {
        case 0: KisGbrBrush(fuzz::writeScratchFile("tip.gbr", data + 1, size - 1)).loadFile(resources); break;
        case 1: KisImagePipeBrush(fuzz::writeScratchFile("tip.gih", data + 1, size - 1)).loadFile(resources); break;
        default: KisPngBrush(fuzz::writeScratchFile("tip.png", data + 1, size - 1)).loadFile(resources);
    }
    return 0;
}
