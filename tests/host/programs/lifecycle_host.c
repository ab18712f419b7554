/* lifecycle_host [MODE LEVEL [LOG-FILE]]: creates and destroys projects, with the log set as given. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "tervyn.h"

/* Returns from the function that uses it, so the first condition that fails ends the host with
   EXIT_FAILURE and its source text goes to stderr. */
#define CHECK(condition)                                    \
    if (!(condition)) {                                     \
        fprintf(stderr, "does not hold: %s\n", #condition); \
        return EXIT_FAILURE;                                \
    }

int main(int argc, char** argv) {
    /* With just MODE and LEVEL, argc is 3 and argv[3] is the null that ends argv, so no log file
       is named. */
    if (argc > 2) {
        QZSetLogType(atoi(argv[1]), argv[3]);
        QZSetLogLevel(atoi(argv[2]));
    }
    QZInit();
    QZProject* first = QZVirtualVideoCreate();
    QZProject* second = QZVirtualVideoCreate();
    CHECK(first && second && first != second);
    CHECK(QZAddScene(first, QZCreateScene(0, QZ_SECOND)) == QZ_OK);

    CHECK(QZVirtualVideoDestory(first) == QZ_OK);
    /* Destroying a project again must succeed, while other calls refuse the dead handle. */
    CHECK(QZVirtualVideoDestory(first) == QZ_OK);
    CHECK(QZ_ERROR_KIND(QZSetDisplayRatio(first, 1)) == QZ_ERROR_INVALID);
    CHECK(QZ_ERROR_KIND(QZVirtualVideoDestory(NULL)) == QZ_ERROR_INVALID);
    CHECK(QZSetDisplayRatio(second, 1) == QZ_OK);
    CHECK(QZCloseMediaEditor(second) == QZ_OK);

    /* RTLD_NOLOAD finds the copy already in the process and never loads another. */
    void* library = dlopen("libTervyn.so.1", RTLD_LAZY | RTLD_NOLOAD);
    CHECK(library && dlsym(library, "ubidi_open_72") && dlsym(library, "cJSON_Parse"));
    return EXIT_SUCCESS;
}
