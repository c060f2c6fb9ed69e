// zo_fuzz: a hostile form designer. Loads one preview plug-in and makes N
// Draw calls with random property lists, with random calls of the other
// exports in between, then checks that the handle probes and the process's
// memory stayed put.
//
//   zo_fuzz <plugin.dll> <seed> <N> [--start K] [--draw-only] [--trace-memory] [--verbose]
//
// Call i uses its own generator seeded from (seed, i): "--start K" with N 1
// replays call K alone; "--draw-only" leaves the other exports out, to tell
// which side a leak is on; "--trace-memory" names every hundred calls that
// raised the settled committed memory by 16 KB or more. Exit codes: 0 clean, 1 leak, 2 wrong answer from an
// export, 3 crash, 4 hang.

#include "common/HandleProbe.h"
#include "common/Pump.h"
#include "fuzz/FuzzInput.h"
#include "runtime/Share.h"
#include "tools/previewhost/PreviewHost.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using preview::DllData;
using zofuzz::Rng;

// What runs now, for the crash and hang reports.
std::string gCurrent;
std::atomic<DWORD> gLastProgress{0};
std::atomic<bool> gBusy{false};

void Report(const char* what)
{
    std::fprintf(stderr, "%s during %s\n", what, gCurrent.c_str());
    std::fflush(stderr);
}

LONG WINAPI ExitOnCrash(EXCEPTION_POINTERS* info)
{
    char what[64];
    std::snprintf(what, sizeof what, "crash: exception %08lx", info->ExceptionRecord->ExceptionCode);
    Report(what);
    ExitProcess(3);
}

// abort(), as from an exception that left the plug-in, arrives here: the C
// runtime's signal table is shared by the host and the plug-ins.
void ExitOnAbort(int)
{
    Report("crash: abort");
    ExitProcess(3);
}

// A call that has not come back within the limit is a hang. The limit is far
// above the slowest legitimate preview (a knob of several thousand pixels).
DWORD WINAPI Watchdog(void*)
{
    for (;;) {
        Sleep(1000);
        if (gBusy && GetTickCount() - gLastProgress > 120000) {
            Report("hang: no return for 120 s");
            ExitProcess(4);
        }
    }
}

struct Sample {
    int Gdi = 0, User = 0;
    SIZE_T Private = 0, Pagefile = 0, WorkingSet = 0;
};

// Wine reports no private usage; its page-file figure is the committed
// private memory.
SIZE_T CommittedBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

Sample Measure()
{
    Sample s;
    zotest::PumpPending();
    s.Gdi = zotest::GdiProbe();
    s.User = zotest::UserProbe();
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    s.Private = counters.PrivateUsage;
    s.Pagefile = counters.PagefileUsage;
    s.WorkingSet = counters.WorkingSetSize;
    return s;
}

// The host's device contexts: bitmaps of a few sizes, one with its origin
// moved, and no context at all.
class Targets {
public:
    Targets() : small_(1, 1, 0), medium_(64, 64, 0), odd_(257, 131, 0), shifted_(100, 100, 0)
    {
        SetViewportOrgEx(shifted_.DC(), 37, -11, nullptr);
    }
    HDC Pick(Rng& rng)
    {
        switch (rng.Below(20)) {
        case 0: return nullptr;
        case 1: return small_.DC();
        case 2: case 3: return odd_.DC();
        case 4: return shifted_.DC();
        default: return medium_.DC();
        }
    }

private:
    preview::MemoryBitmap small_, medium_, odd_, shifted_;
};

void __cdecl HostProc(DllData*, uint32_t, void*) {}
void PREVIEW_REGISTER ZoHostProc(void*, uint16_t, uint32_t) {}

class Fuzzer {
public:
    Fuzzer(preview::Plugin& plugin, uint64_t seed, bool verbose, bool drawOnly)
        : plugin_(plugin), seed_(seed), verbose_(verbose), drawOnly_(drawOnly) {}

    // Both kinds of initialisation once, so Draw runs on the newest scheme and
    // the _zo_ calls have a handle. Each makes a further scheme that lives
    // until the process ends, so they stay out of the measured calls.
    void Start()
    {
        Enter("DllInit");
        plugin_.DllInit(HostProc, HostProc, this);
        Enter("_zo_DllInit");
        plugin_.zoDllInit(ZoHostProc, ZoHostProc, 99, &handle_);
    }

    // Brings what the plug-in keeps to the same state before a check: the
    // buffers of a default-sized preview and its ring of handed-out texts at
    // their largest. The settling preview is also an oracle: Draw keeps
    // nothing from one call to the next, so the same list must give the same
    // picture whatever came before it. Returns 2 when it does not.
    int Settle(uint64_t after)
    {
        Enter("settling draw after call " + std::to_string(after));
        preview::PropertyList list;
        list.AddText("Caption", "Push");
        preview::AddRotoKnobDefaults(list);
        preview::MemoryBitmap picture(64, 64, 0);
        plugin_.Draw(list.Entries(), 0, picture.DC());
        std::string text(65536, 'x');
        for (int i = 0; i < 16; ++i) {
            DllData record{2, {}, text.c_str()};
            plugin_.GetVar(&record, 0);
        }
        zotest::PumpPending();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(picture.At(x, y));
        if (reference_.empty())
            reference_ = pixels;
        else if (pixels != reference_)
            return Wrong("the same property list gave another picture");
        return 0;
    }

    // A preview about as large as one whose images still fit beside each
    // other in a 32-bit process (a knob's dial of 14,000 pixels square). Its
    // temporary rows and ramps set the high-water mark of the C runtime's
    // heap, which keeps freed blocks committed for reuse; drawn before each
    // memory sample, it keeps that mark out of the growth figure.
    void Peak()
    {
        Enter("peak draw");
        preview::PropertyList list;
        list.AddInteger("Width", 2800);
        list.AddInteger("Height", 2800);
        list.AddText("Caption", std::string(65536, 'x').c_str());
        preview::AddRotoKnobDefaults(list);
        preview::MemoryBitmap picture(64, 64, 0);
        plugin_.Draw(list.Entries(), 0, picture.DC());
    }

    // Call i: maybe a few other exports, then one Draw.
    int Call(uint64_t i)
    {
        Rng rng(seed_, i);
        while (rng.Chance(25))
            if (int rc = drawOnly_ ? 0 : OtherExport(rng, i))
                return rc;
        const zofuzz::DrawInput input = zofuzz::RandomDrawInput(rng);
        HDC dc = targets_.Pick(rng);
        gCurrent = "Draw, call " + std::to_string(i) + (dc ? "" : ", null DC") + ":\n" + input.Describe();
        if (verbose_)
            std::fprintf(stderr, "%s", gCurrent.c_str());
        gLastProgress = GetTickCount();
        preview::PropertyList list;
        input.Fill(list);
        const DWORD began = GetTickCount();
        plugin_.Draw(list.Entries(), 0, dc);
        // The designer's message loop runs between two previews.
        zotest::PumpPending();
        if (verbose_)
            std::fprintf(stderr, "  took %lu ms\n", static_cast<unsigned long>(GetTickCount() - began));
        return 0;
    }

private:
    void Enter(const std::string& what)
    {
        gCurrent = what;
        gLastProgress = GetTickCount();
    }

    int Wrong(const char* what)
    {
        Report(what);
        return 2;
    }

    int OtherExport(Rng& rng, uint64_t i)
    {
        const std::string call = ", before call " + std::to_string(i);
        const uint8_t kinds[] = {0, 1, 2, 7, dkNoValue, static_cast<uint8_t>(rng.Bits())};
        const uint8_t kind = kinds[rng.Below(6)];
        const uint32_t index = rng.Chance(50) ? rng.Below(4) : rng.Bits();
        int32_t integer = zofuzz::RandomInteger(rng);
        double real = std::ldexp(static_cast<double>(static_cast<int32_t>(rng.Bits())), rng.Between(-1070, 990));
        std::string text(rng.Chance(5) ? 65536 : rng.Below(40), 'a');
        for (char& c : text)
            c = static_cast<char>(1 + rng.Below(255));
        // Any other kind carries a pointer that must not be read.
        const void* address = reinterpret_cast<const void*>(static_cast<uintptr_t>(rng.Bits() | 1));
        if (kind == 0) address = nullptr;
        if (kind == 1) address = &integer;
        if (kind == 2) address = text.c_str();
        if (kind == 7) address = &real;

        switch (rng.Below(6)) {
        case 0: {
            Enter("doWork" + call);
            DllData record{kind, {}, address};
            plugin_.doWork(&record, index);
            return 0;
        }
        case 1: {
            Enter("GetVar kind " + std::to_string(kind) + call);
            DllData record{kind, {}, address};
            plugin_.GetVar(&record, index);
            return CheckVar(record, kind, integer, real, text);
        }
        case 2: {
            Enter("_zo_doWork" + call);
            TData data = RandomData(rng, kind, integer, real, text);
            plugin_.zoDoWork(&data, static_cast<uint16_t>(index), handle_);
            if (data.Kind != dkNull || !data.StrValue.empty())
                return Wrong("_zo_doWork left a value behind");
            return 0;
        }
        case 3: {
            Enter("_zo_GetVar" + call);
            TData data = RandomData(rng, kind, integer, real, text);
            const TData before = data;
            plugin_.zoGetVar(&data, static_cast<uint16_t>(index), handle_);
            if (data.Kind != before.Kind || data.IntValue != before.IntValue || data.StrValue != before.StrValue)
                return Wrong("_zo_GetVar changed the value");
            return 0;
        }
        case 4: {
            Enter("_zo_PointsInfo" + call);
            uint32_t a = rng.Bits(), b = rng.Bits(), c = rng.Bits(), d = rng.Bits();
            plugin_.zoPointsInfo(&a, &b, &c, &d);
            return (a | b | c | d) ? Wrong("_zo_PointsInfo left a count") : 0;
        }
        default: {
            Enter("_zo_Icon" + call);
            HICON icon = nullptr;
            plugin_.zoIcon(&icon);
            return icon ? 0 : Wrong("_zo_Icon gave no icon");
        }
        }
    }

    static TData RandomData(Rng& rng, uint8_t kind, int32_t integer, double real, const std::string& text)
    {
        TData data;
        data.Kind = kind;
        data.IntValue = integer;
        data.RealValue = real;
        if (rng.Chance(50))
            data.StrValue = text;
        return data;
    }

    // No var points: GetVar hands the host's own value back, a text as a
    // fresh copy with two zero bytes, any unknown kind as none.
    int CheckVar(const DllData& record, uint8_t kind, int32_t integer, double real, const std::string& text)
    {
        switch (kind) {
        case 1:
            if (record.ValueKind != 1 || *static_cast<const int32_t*>(record.ValueAddr) != integer)
                return Wrong("GetVar changed an integer");
            return 0;
        case 2: {
            const char* p = static_cast<const char*>(record.ValueAddr);
            if (record.ValueKind != 2 || p == text.c_str() || text != p || p[text.size() + 1] != 0)
                return Wrong("GetVar changed a text");
            return 0;
        }
        case 7:
            if (record.ValueKind != 7 ||
                std::memcmp(record.ValueAddr, &real, sizeof real) != 0)
                return Wrong("GetVar changed a real");
            return 0;
        default:
            if (record.ValueKind != 0 || record.ValueAddr)
                return Wrong("GetVar handed back a value of an unknown kind");
            return 0;
        }
    }

    preview::Plugin& plugin_;
    uint64_t seed_;
    bool verbose_;
    bool drawOnly_;
    void* handle_ = nullptr;
    std::vector<COLORREF> reference_;
    Targets targets_;
};

long Kilobytes(SIZE_T bytes) { return static_cast<long>(bytes / 1024); }

int Usage()
{
    std::fprintf(stderr, "usage: zo_fuzz <plugin.dll> <seed> <N> [--start K] [--draw-only] [--trace-memory] [--verbose]\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const uint64_t seed = std::strtoull(argv[2], nullptr, 0);
    const uint64_t count = std::strtoull(argv[3], nullptr, 0);
    uint64_t start = 0;
    bool verbose = false, drawOnly = false, traceMemory = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--start") == 0 && i + 1 < argc)
            start = std::strtoull(argv[++i], nullptr, 0);
        else if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else if (std::strcmp(argv[i], "--draw-only") == 0)
            drawOnly = true;
        else if (std::strcmp(argv[i], "--trace-memory") == 0)
            traceMemory = true;
        else
            return Usage();
    }
    SetUnhandledExceptionFilter(ExitOnCrash);
    std::signal(SIGABRT, ExitOnAbort);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    CloseHandle(CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr));

    gCurrent = "loading";
    gLastProgress = GetTickCount();
    gBusy = true;
    preview::Plugin plugin(preview::HostPath(argv[1]));
    if (!plugin || !plugin.Draw || !plugin.DllInit || !plugin.GetVar || !plugin.zoDllInit || !plugin.zoDoWork ||
        !plugin.zoGetVar || !plugin.zoPointsInfo || !plugin.zoIcon || !plugin.doWork) {
        std::fprintf(stderr, "zo_fuzz: %s is not a preview plug-in\n", argv[1]);
        return 64;
    }
    Fuzzer fuzzer(plugin, seed, verbose, drawOnly);
    fuzzer.Start();

    // The first thousand calls bring every lazily made object into being.
    const uint64_t warmUp = count < 2000 ? count / 2 : 1000;
    const DWORD began = GetTickCount();
    Sample first;
    SIZE_T highWater = CommittedBytes();
    DWORD slowestTime = 0;
    uint64_t slowest = 0;
    if (int rc = fuzzer.Settle(start))
        return rc;
    for (uint64_t i = 0; i < count; ++i) {
        if (i == warmUp)
            fuzzer.Peak();
        if (i % 1000 == 0 || i == warmUp)
            if (int rc = fuzzer.Settle(start + i))
                return rc;
        if (i == warmUp)
            first = Measure();
        if (i > warmUp && i % 10000 == 0) {
            const Sample now = Measure();
            std::printf("  after call %llu: GDI %d, USER %d, page file %ld KB, working set %ld KB\n",
                        static_cast<unsigned long long>(start + i), now.Gdi, now.User, Kilobytes(now.Pagefile),
                        Kilobytes(now.WorkingSet));
            std::fflush(stdout);
        }
        const DWORD t0 = GetTickCount();
        if (int rc = fuzzer.Call(start + i))
            return rc;
        // Settled first: the buffers of the last preview are not a leak.
        if (traceMemory && i % 100 == 99) {
            if (int rc = fuzzer.Settle(start + i))
                return rc;
            const SIZE_T committed = CommittedBytes();
            if (committed >= highWater + 16 * 1024) {
                std::printf("  calls %llu..%llu raised the committed memory by %ld KB to %ld KB\n",
                            static_cast<unsigned long long>(start + i - 99), static_cast<unsigned long long>(start + i),
                            Kilobytes(committed - highWater), Kilobytes(committed));
                highWater = committed;
            }
        }
        const DWORD took = GetTickCount() - t0;
        if (took > slowestTime) {
            slowestTime = took;
            slowest = start + i;
        }
    }
    fuzzer.Peak();
    if (int rc = fuzzer.Settle(start + count))
        return rc;
    const Sample last = Measure();
    gBusy = false;

    // Wine reports no private usage; its page-file figure is the committed
    // private memory, the working set the resident memory.
    const long committed = static_cast<long>(last.Private ? last.Private : last.Pagefile) -
                           static_cast<long>(first.Private ? first.Private : first.Pagefile);
    const long resident = static_cast<long>(last.WorkingSet) - static_cast<long>(first.WorkingSet);
    std::printf("zo_fuzz %s seed %llu calls %llu..%llu in %.1f s\n", argv[1], static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(start), static_cast<unsigned long long>(start + count - 1),
                (GetTickCount() - began) / 1000.0);
    std::printf("  after call %llu / at the end: GDI probe %d / %d, USER probe %d / %d\n",
                static_cast<unsigned long long>(start + warmUp), first.Gdi, last.Gdi, first.User, last.User);
    std::printf("  private %ld / %ld KB, page file %ld / %ld KB, working set %ld / %ld KB\n",
                Kilobytes(first.Private), Kilobytes(last.Private), Kilobytes(first.Pagefile), Kilobytes(last.Pagefile),
                Kilobytes(first.WorkingSet), Kilobytes(last.WorkingSet));
    std::printf("  slowest: call %llu, %lu ms\n", static_cast<unsigned long long>(slowest),
                static_cast<unsigned long>(slowestTime));
    bool leak = false;
    if (last.Gdi - first.Gdi > 2) {
        std::printf("  LEAK: GDI probe grew by %d\n", last.Gdi - first.Gdi);
        leak = true;
    }
    if (last.User - first.User > 2) {
        std::printf("  LEAK: USER probe grew by %d\n", last.User - first.User);
        leak = true;
    }
    if (committed >= 1024 * 1024 || resident >= 1024 * 1024) {
        std::printf("  LEAK: memory grew by %ld KB committed, %ld KB resident\n", committed / 1024, resident / 1024);
        leak = true;
    }
    std::fflush(stdout);
    return leak ? 1 : 0;
}
