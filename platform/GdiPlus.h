// GDI+ start-up, once per process, on first use. Including this header also
// brings in <gdiplus.h> (with the COM declarations it needs under
// WIN32_LEAN_AND_MEAN) for the flat API.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

namespace zo {

// Starts GDI+ on the first call; true when it is running.
bool EnsureGdiPlus();
ULONG_PTR GdiPlusToken();

}  // namespace zo
