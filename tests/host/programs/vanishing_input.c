/* Preloaded into a host, it removes the file named by VANISHING_INPUT as the engine is asked to start the export, as a
 * user may at that moment, and says whether the export started. The library has checked its inputs by then, and the
 * export has yet to read them, so the loss fails the export on its way. The library asks by the engine's own name of
 * apiEditMedia. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

typedef int32_t (*EditMedia)(void* slide);

int32_t TervynBase_apiEditMedia(void* slide) {
    EditMedia editMedia;
    *(void**)&editMedia = dlsym(RTLD_NEXT, "TervynBase_apiEditMedia");
    const char* path = getenv("VANISHING_INPUT");
    if (path) remove(path);
    const int32_t result = editMedia(slide);
    fprintf(stderr, "the export %s\n", result < 0 ? "did not start" : "started");
    return result;
}
