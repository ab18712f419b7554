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

const char* __asan_default_options(void) {
    /* The leak checker guesses the extent of a block of thread-local storage from the 16 bytes before it, as an old C
     * library laid it out. This C library allocates such blocks with malloc, so one that starts 16 bytes into a page
     * now and then is taken for a range made of an allocation's header, and the check dies reading it. Unguessed,
     * these blocks stay reachable through the thread's own table, which the checker scans. */
    return "intercept_tls_get_addr=0";
}

const char* __lsan_default_options(void) {
    return "print_suppressions=0";
}

const char* __ubsan_default_options(void) {
    return "print_stacktrace=1";
}
