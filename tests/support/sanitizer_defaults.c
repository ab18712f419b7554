/* What the sanitizers overlook, and how they run, in every program of an instrumented build. Only third-party code
 * belongs in the suppressions. */

const char* __tsan_default_suppressions(void) {
    /* Mesa's software driver and its shader compiler are not instrumented, so the atomics that order the driver's
     * workers and publish the compiler's lazily made globals are invisible. */
    return "race:swrast_dri.so\n"
           "race:libLLVM\n"
           /* The driver now and then destroys a mutex that one of its own rasteriser threads still holds, as at a
            * clear that flushes the frame before it: a fault of the driver's, between its own threads. */
           "mutex:swrast_dri.so\n"
           /* x264 and x265 hand their own frame buffers between their threads without telling the sanitizer. */
           "race:libx264.so\n"
           "race:libx265.so\n";
}

const char* __lsan_default_suppressions(void) {
    /* x265 loses one block for each encoder that it opens. */
    return "leak:libx265.so\n"
#ifdef TERVYN_FUZZ_TARGET
           /* Fontconfig keeps the elements of a pattern by their offset from the pattern, not by a pointer, so those
            * of a pattern that lives on look lost to a target that checks after each input. Its frames have no names
            * to tell such a block from one that we lose, so the other programs keep the check on all of fontconfig. */
           "leak:libfontconfig.so\n"
#endif
        ;
}

const char* __asan_default_options(void) {
    /* The leak checker tracks the thread-local blocks of libraries loaded later, and guesses each one's size from the
     * 16 bytes before it, as an old C library laid them out. This C library takes such blocks from malloc: one that
     * starts 16 bytes into a page has the allocator's header there, which is read as a range, and the check dies
     * scanning it. Any other block gets no size, so it was never scanned; without the tracking nothing that was
     * scanned is lost, and the check can only report more, never hide a leak. */
    return "intercept_tls_get_addr=0";
}

const char* __lsan_default_options(void) {
    return "print_suppressions=0";
}

const char* __ubsan_default_options(void) {
    return "print_stacktrace=1";
}
