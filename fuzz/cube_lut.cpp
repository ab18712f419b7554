// The text of a ".cube" lookup table.
#include "effects/color/lut_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tervyn::parseCubeLut({reinterpret_cast<const char*>(data), size});
    return 0;
}
