/* Runs an export to its end, for the hosts in C: what QZEditMedia gave and the export's last progress. */
#ifndef TERVYN_TESTS_EXPORT_WAIT_H
#define TERVYN_TESTS_EXPORT_WAIT_H

#include <time.h>

#include "tervyn.h"

enum { EXPORT_POLL_MILLISECONDS = 10, EXPORT_MOST_POLLS = 6000 };

typedef struct {
    int32_t started;
    int32_t progress;
} ExportOutcome;

/* The kind of a result, 0 for none. */
static int32_t kindOf(int32_t result) {
    return result < 0 ? QZ_ERROR_KIND(result) : 0;
}

/* Starts the export and polls it until it ends, fails or has been polled for a minute. */
static ExportOutcome exportToEnd(QZProject* project) {
    ExportOutcome outcome = {QZEditMedia(project), 0};
    const struct timespec poll = {0, EXPORT_POLL_MILLISECONDS * 1000000L};
    for (int polls = 0;
         outcome.started > 0 && outcome.progress >= 0 && outcome.progress < 100 && polls < EXPORT_MOST_POLLS; ++polls) {
        nanosleep(&poll, NULL);
        outcome.progress = QZEditProgress(project);
    }
    return outcome;
}

#endif
