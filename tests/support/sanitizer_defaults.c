/* What the sanitizers overlook, in every program of an instrumented build. Only third-party code belongs here. */

const char* __tsan_default_suppressions(void) {
    /* Mesa's software driver and its shader compiler are not instrumented, so the atomics that order the driver's
     * workers and publish the compiler's lazily made globals are invisible. */
    return "race:swrast_dri.so\n"
           "race:libLLVM\n";
}

const char* __lsan_default_suppressions(void) {
    /* x265 loses one block for each encoder that it opens. */
    return "leak:libx265.so\n";
}

const char* __lsan_default_options(void) {
    return "print_suppressions=0";
}

const char* __ubsan_default_options(void) {
    return "print_stacktrace=1";
}
