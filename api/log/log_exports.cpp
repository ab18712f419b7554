/*
 * Lets the host direct the SDK's log and read the last error code in two 16-bit halves.
 */
#include "core/log.h"
#include "tervyn/log.h"
#include "tervyn_base/base.h"

using namespace tervyn;

void QZSetLogType(int32_t nMode, const char* szPath) {
    setSdkLogMode(static_cast<SdkLogMode>(nMode), szPath ? std::optional<std::string_view>(szPath) : std::nullopt);
}

void QZSetLogLevel(int32_t nLevel) {
    setSdkLogLevel(static_cast<SdkLogLevel>(nLevel));
}

void QZGetLastErrorCode(int32_t* pLow, int32_t* pHigh) {
    const int32_t code = apiSlideGetLastError();
    if (pLow) *pLow = static_cast<uint16_t>(code);
    // The shift keeps the sign: 0x00020003 gives low 3 and high 2, while -1 gives low 65535 and
    // high -1.
    if (pHigh) *pHigh = code >> 16;
}
