/*
 * Turns encoded colours into COLORREFs; 0x80000005 looks up system colour 5.
 */
#include "platform/Gdi.h"

namespace zo {

COLORREF ResolveColor(uint32_t color) {
    return IsSystemColor(color) ? GetSysColor(color & 0xFF) : static_cast<COLORREF>(color & 0x00FFFFFF);
}

}  // namespace zo
