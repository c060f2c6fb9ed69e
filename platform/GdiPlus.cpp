/*
 * Starts GDI+ on demand and keeps its token, where 0 means not running.
 */
#include "platform/GdiPlus.h"

namespace zo {

namespace {
ULONG_PTR gToken = 0;
bool gTried = false;
}  // namespace

bool EnsureGdiPlus() {
    if (!gTried) {
        // Set before the attempt, so a failed start is not retried.
        gTried = true;
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&gToken, &input, nullptr) != Gdiplus::Ok) gToken = 0;
    }
    return gToken != 0;
}

ULONG_PTR GdiPlusToken() { return gToken; }

}  // namespace zo
