/* What the examples share. They end at the first call that fails; an editor would tell its user and carry on. */
#ifndef EXAMPLE_H
#define EXAMPLE_H

#include <stdio.h>
#include <stdlib.h>
#include <tervyn.h>

/* For functions that return a result, and for those that return a handle. */
#define CHECK(call) checkResult(call, #call)
#define NEED(call) checkHandle(call, #call)

static inline int32_t checkResult(int32_t result, const char* call) {
    if (result >= 0) return result;
    fprintf(stderr, "%s failed with an error of kind %d\n", call, QZ_ERROR_KIND(result));
    exit(EXIT_FAILURE);
}

static inline void* checkHandle(void* handle, const char* call) {
    if (handle) return handle;
    fprintf(stderr, "%s failed\n", call);
    exit(EXIT_FAILURE);
}

/* The path of a file in examples/packages. The build says where that folder is. */
#define PACKAGE(name) TERVYN_PACKAGES "/" name

#endif
