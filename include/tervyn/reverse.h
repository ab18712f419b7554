/* Writing a copy of a video with picture and sound reversed. A setting of 0 keeps the input's value or the default. */
#ifndef TERVYN_REVERSE_H
#define TERVYN_REVERSE_H

#include "tervyn/types.h"

QZ_BEGIN_DECLS

typedef struct QZMediaReverse QZMediaReverse;

/* A job, which the caller closes. */
QZMediaReverse* QZMediaReverseCreate(void);

int32_t QZMediaReverseSetInputFile(QZMediaReverse* hReverse, const char* szPath);
int32_t QZMediaReverseSetOutputPath(QZMediaReverse* hReverse, const char* szPath);
/* The part of the input to reverse. */
int32_t QZMediaReverseSetCutTime(QZMediaReverse* hReverse, int64_t nStart, int64_t nEnd);
/* The memory for frames that wait their turn; 256 MiB by default. */
int32_t QZMediaReverseSetMaxCacheSize(QZMediaReverse* hReverse, int64_t nBytes);
int32_t QZMediaReverseSetOutputSize(QZMediaReverse* hReverse, int32_t nWidth, int32_t nHeight);
int32_t QZMediaReverseSetFps(QZMediaReverse* hReverse, double dFps);
int32_t QZMediaReverseSetVideoBitrate(QZMediaReverse* hReverse, int32_t nBitsPerSecond);
int32_t QZMediaReverseSetEnocdeThreads(QZMediaReverse* hReverse, int32_t nThreads);

/* Starts the job and returns. An output that is the input file, under any name, fails with
 * QZ_ERROR_CANNOT_CREATE_OUTPUT. */
int32_t QZMediaReverseEncode(QZMediaReverse* hReverse);
/* 0 to 1000, the last once the file is in place; an error code after a failure or a stop. */
int32_t QZMediaReverseGetProgress(QZMediaReverse* hReverse);
/* Both wait until the job has ended; a stopped job leaves no file. */
int32_t QZMediaReverseStop(QZMediaReverse* hReverse);
int32_t QZMediaReverseClose(QZMediaReverse* hReverse);

QZ_END_DECLS

#endif
