// A library with the frame's doWork and GetVar but no DllInit: loading it must
// bind both and call neither.
#include <cstdint>

namespace {
int calls = 0;
}

extern "C" {
__declspec(dllexport) void __cdecl doWork(void*, uint32_t) { ++calls; }
__declspec(dllexport) void __cdecl GetVar(void*, uint32_t) { ++calls; }
__declspec(dllexport) int __cdecl CallCount() { return calls; }
}
