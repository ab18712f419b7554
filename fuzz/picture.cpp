// A picture file, as its header is read for its size and as it is decoded whole.
#include "fuzz/scratch_file.h"
#include "platform/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tervyn::decodeImage({data, size});
    tervyn::GDIPlusReadImageAttr(tervyn::fuzz::writeScratchFile("picture", data, size));
    return 0;
}
