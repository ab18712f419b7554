/* The log and the media engine's last error. */
#ifndef TERVYN_LOG_H
#define TERVYN_LOG_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

enum QZLogMode { QZ_LOG_OFF = 0, QZ_LOG_TO_STDOUT = 1, QZ_LOG_TO_FILE = 2 };

enum QZLogLevel { QZ_LOG_ERROR = 0, QZ_LOG_WARNING = 1, QZ_LOG_INFO = 2, QZ_LOG_DEBUG = 3 };

/* Chooses where log lines go (a QZLogMode); szPath, if not NULL, names the file of QZ_LOG_TO_FILE.
 * If the log is still off at the first line, mode and level come from "TervynSDK.ini" beside the library. The
 * library's diagnostics, and what scripts print, go only here: nothing else of it writes to standard output. */
void QZSetLogType(int32_t nMode, const char* szPath);

/* Writes lines up to this QZLogLevel; QZ_LOG_INFO at first. */
void QZSetLogLevel(int32_t nLevel);

/* The media engine's last error as its low 16 bits (65536 - kind) and its signed high 16 bits; both 0 without one.
 * Either pointer may be NULL. */
void QZGetLastErrorCode(int32_t* pLow, int32_t* pHigh);

QZ_END_DECLS

#endif
