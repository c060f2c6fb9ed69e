// zo_bench: the speed figures of the knob, the oval key, the text fader, the
// two preview plug-ins and testbench's start-up, each beside its baseline,
// measured in one run and printed as one table (see README, "Benchmarks").

#include "Timing.h"

#include "controls/zoOvalKey.h"
#include "controls/zoRotoKnob.h"
#include "controls/zoTextFader.h"
#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/DibBitmap.h"
#include "platform/MemoryStream.h"
#include "runtime/Share.h"
#include "tools/previewhost/PreviewHost.h"

#include <windows.h>
#include <commctrl.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Row;

// Keeps the compiler from dropping copies nobody reads.
volatile uint8_t sink;

// Drains the thread's queue without waiting, so that paints and other messages left by creating
// controls are handled before a timing starts. PeekMessageW goes on returning WM_PAINT while a
// window has an update region, so each window of this thread must validate itself when it paints,
// or the loop would not end.
void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A plain copy of size bytes, the yardstick of the pixel loops.
class MemcpyBaseline {
public:
    // Both buffers are written here, so the first touch of their memory falls outside the timed
    // copies.
    explicit MemcpyBaseline(size_t size) : from_(size, 7), to_(size) {}
    // The figures pass this object through std::ref: a std::function holding it by value would
    // carry its own copy of both buffers.
    void operator()()
    {
        std::memcpy(to_.data(), from_.data(), from_.size());
        // Reads a byte of the result, so the size must be at least 1.
        sink = to_[to_.size() / 2];
    }
    size_t Size() const { return from_.size(); }

private:
    std::vector<uint8_t> from_, to_;
};

// Rounds to whole kilobytes of 1024: 129792 bytes are 126.75 and print as "127 KB".
std::string Bytes(size_t size)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f KB", size / 1024.0);
    return text;
}

// Fills the bitmap from a linear congruential generator whose arithmetic wraps at 32 bits. The
// same seed gives the same bytes in every run, so runs stay comparable.
void FillNoise(zo::DibBitmap& bitmap, uint32_t seed)
{
    // GDI may still hold batched drawing, which has to be finished before the pixels are written
    // directly.
    bitmap.Flush();
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        // Runs over the whole stride, so the fourth byte of 32-bit pixels and any row padding are
        // filled too.
        for (int i = 0; i < bitmap.Stride(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            row[i] = static_cast<uint8_t>(seed >> 24);
        }
    }
}

// The settings of testbench's two knobs.
struct KnobSettings {
    // Serves as the height as well; MakeKnob builds a square control.
    int Width;
    uint32_t Color;
    int32_t TickSize;
    uint8_t PointerShape;
    int32_t PointerSize;
    int32_t ButtonEdge;
    uint32_t TickColor;
};
const KnobSettings kVolumeKnob{130, 0xFF00000D, 4, psDot, 15, 20, 0};
// The designer's values for a fresh RotoKnob (the preview host's defaults).
const KnobSettings kDesignerKnob{60, 0xFF00000F, 7, psTriangle, 30, 20, 0x808080};

// Sets each property first and calls Init last; callers reach for knob->Control only after this
// returns. The caller owns the knob, while the form is only borrowed and has to outlive it.
std::unique_ptr<TZORotoKnob> MakeKnob(zo::Control* form, int left, const KnobSettings& s)
{
    auto knob = std::make_unique<TZORotoKnob>(form);
    knob->Left = left;
    knob->Top = 10;
    knob->Width = knob->Height = s.Width;
    knob->AnchorLeft = knob->AnchorTop = 1;
    knob->TabOrder = 0;
    knob->Color = s.Color;
    knob->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
    knob->Max = 100;
    knob->Min = 0;
    knob->TickColor = s.TickColor;
    knob->TickSize = s.TickSize;
    knob->PointerColor = 0x0000FF;
    knob->PointerShape = s.PointerShape;
    knob->PointerSize = s.PointerSize;
    knob->ButtonEdge = s.ButtonEdge;
    knob->Init();
    return knob;
}

// Built in the same order as MakeKnob, with Init last. No image list is set here: a caller that
// wants its image drawn passes the list with SetImageList afterwards, as OvalKeyFigures does.
std::unique_ptr<TZOOvalKey> MakeKey(zo::Control* parent, int left, int width, int height, const std::string& caption,
                                    const std::string& image)
{
    auto key = std::make_unique<TZOOvalKey>(parent);
    key->Left = left;
    key->Top = 10;
    key->Width = width;
    key->Height = height;
    key->AnchorLeft = key->AnchorTop = 1;
    key->Font = MakeFontRec("MS Sans Serif", 8, frBold, 1, 0);
    key->Caption = caption;
    key->ImageName = image;
    key->Init();
    return key;
}

// testbench's eight images under the names its key rows use.
TNamedImageList* Images()
{
    // MakeImageList gets raw pointers, so the streams are kept here for the life of the program.
    // Statics are destroyed in reverse order of construction, which makes the list go before the
    // streams.
    static std::vector<std::unique_ptr<zo::MemoryStream>> streams;
    static std::unique_ptr<TNamedImageList> list;
    // Built on the first call; later calls return the same list, which stays owned here.
    if (!list) {
        std::vector<zo::MemoryStream*> images;
        for (const char* name : {"STREAM0", "STREAM1", "STREAM2", "STREAM3", "STREAM4", "STREAM5", "STREAM6",
                                 "STREAM7"}) {
            streams.push_back(LoadResourceStream(name));
            images.push_back(streams.back().get());
        }
        // Eight names for eight streams, one to a line. "T" is the name OvalKeyFigures gives its
        // key.
        list = MakeImageList("T\r\nDEMO\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6", images);
    }
    return list.get();
}

// The control's paint handler, called as the window procedure calls it.
void PaintInto(zo::Control& control, HDC dc) { control.OnPaint(control, dc); }

// The same through the window procedure.
void PrintInto(zo::Control& control, HDC dc)
{
    // WM_PRINTCLIENT draws into the DC passed in wParam and needs no update region, so the call
    // can be repeated without invalidating the window each time.
    SendMessageW(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

LRESULT CALLBACK PlainWindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region although nothing is drawn. Returning 0 without it
        // would leave the window asking for WM_PAINT again and again.
        BeginPaint(wnd, &ps);
        EndPaint(wnd, &ps);
        return 0;
    }
    return DefWindowProcW(wnd, message, wParam, lParam);
}

// A plain child window that paints nothing: the least a repaint costs.
HWND PlainChild(HWND parent, int left, int side)
{
    // The background brush stays null, so the default handling of WM_ERASEBKGND fills nothing and
    // no erase cost slips into the figure.
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZoBenchPlain";
    // The result is not checked: registering the name a second time fails, but the window can
    // still be created from the class already there. The caller destroys the window.
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, left, 10, side, side, parent, nullptr,
                           wc.hInstance, nullptr);
}

// Joins the two medians, both in microseconds, with their labels. A goal of 0 makes PrintTable
// show "info" in place of a pass or a miss.
Row MakeRow(const std::string& figure, const std::string& baseline, const bench::Timings& t, double goal)
{
    return Row{figure, t.Figure, baseline, t.Baseline, goal};
}

// ---------------------------------------------------------------- knob

void KnobFigures(zo::Control& form, std::vector<Row>& rows)
{
    auto knob = MakeKnob(&form, 10, kVolumeKnob);
    PumpPending();
    zo::DibBitmap target(130, 130, 32);
    // One paint ahead of the timing keeps whatever the knob builds the first time out of the
    // figures. The work surface is looked up only after it.
    knob->PaintKnob(target.DC());
    const zo::DibBitmap& work = knob->WorkBitmap();
    // The baseline takes its size from the knob's real work surface, so it follows if that surface
    // changes. The cast comes first so that the product is formed in size_t.
    MemcpyBaseline copyWork(static_cast<size_t>(work.Stride()) * work.Height());
    const std::string workName = "memcpy of the work surface (" + Bytes(copyWork.Size()) + ")";

    // 520 is four times 130, so each reduced pixel stands for a box of 4 x 4 source pixels.
    zo::DibBitmap source(520, 520, 32), reduced(130, 130, 32);
    FillNoise(source, 1);
    rows.push_back(MakeRow("knob reduction 520x520 -> 130x130", workName,
                           bench::MeasurePair(
                               [&] {
                                   ReduceBox4x4(source.ScanLine(0), source.Stride(), reduced.ScanLine(0),
                                                reduced.Stride(), 130, 130);
                               },
                               std::ref(copyWork)),
                           1.5));
    rows.push_back(MakeRow("  the plain per-channel loop (oracle)", workName,
                           bench::MeasurePair(
                               [&] {
                                   // Runs on the same two bitmaps as the figure above, which makes
                                   // the two rows directly comparable. It gets 5 rounds instead of
                                   // the default 9 and no goal.
                                   ReduceBox4x4Plain(source.ScanLine(0), source.Stride(), reduced.ScanLine(0),
                                                     reduced.Stride(), 130, 130);
                               },
                               std::ref(copyWork), 5),
                           0));

    // The baseline for most rows below. It captures by reference, so the knob and target must live
    // until the last measurement that uses it.
    auto paint = [&] { knob->PaintKnob(target.DC()); };
    const bench::Timings painted = bench::MeasurePair(paint, std::ref(copyWork));
    rows.push_back(MakeRow("knob paint, cached face, 130 px", workName, painted, 4));

    // Two mouse points either side of the top: each move turns the knob one
    // step back or forth, so every step moves the pointer. The knob paints a
    // drag step inside the window procedure, so the step is the message alone
    // and leaves nothing to repaint.
    knob->SetPosition(50);
    const HWND wnd = knob->Control->Handle();
    // The knob is 130 pixels wide with its centre at x = 65, so 50 and 80 lie 15 pixels to either
    // side, both at y = 20.
    const LPARAM points[2] = {MAKELPARAM(50, 20), MAKELPARAM(80, 20)};
    int move = 0;
    // Clears any paint still due from SetPosition, so that the GetUpdateRect check below speaks
    // for the drag steps alone.
    UpdateWindow(wnd);
    // The increment comes before the mask, so the first step goes to the point at 80 and the next
    // to the one at 50. MK_LBUTTON reports the button as held during the move.
    auto step = [&] { SendMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, points[++move & 1]); };
    rows.push_back(MakeRow("drag step: WM_MOUSEMOVE + its repaint", "knob paint, cached face",
                           bench::MeasurePair(step, paint), 1.3));
    // Tests the claim above: a region still waiting here would mean that part of the step's
    // painting was not timed.
    if (GetUpdateRect(wnd, nullptr, FALSE))
        std::printf("the drag step left a repaint pending\n");
    rows.push_back(MakeRow("  then UpdateWindow (Wine hands the window to X)", "knob paint, cached face",
                           bench::MeasurePair(
                               [&] {
                                   step();
                                   // UpdateWindow sends WM_PAINT only when an update region
                                   // exists, so after a step that painted itself this adds just
                                   // the cost of the call.
                                   UpdateWindow(wnd);
                               },
                               paint),
                           0));
    rows.push_back(MakeRow("  a queued repaint: InvalidateRect + UpdateWindow", "knob paint, cached face",
                           bench::MeasurePair(
                               [&] {
                                   InvalidateRect(wnd, nullptr, FALSE);
                                   // UpdateWindow sends WM_PAINT straight to the window procedure,
                                   // past the message queue, so the repaint is finished inside the
                                   // timed call.
                                   UpdateWindow(wnd);
                               },
                               paint),
                           0));
    // As large as the knob, so both repaints cover the same area, and placed beside it: the knob
    // ends at x = 140 and this window starts at 150.
    const HWND plain = PlainChild(form.Handle(), 150, 130);
    rows.push_back(MakeRow("  the same for a plain window that paints nothing", "knob paint, cached face",
                           bench::MeasurePair(
                               [&] {
                                   InvalidateRect(plain, nullptr, FALSE);
                                   UpdateWindow(plain);
                               },
                               paint),
                           0));
    DestroyWindow(plain);
    rows.push_back(MakeRow("  the knob paint onto GetDC of its window", "knob paint, cached face",
                           bench::MeasurePair(
                               [&] {
                                   // Unlike the DC from BeginPaint, this one is not clipped to an
                                   // update region, so the full paint reaches the window without
                                   // an InvalidateRect. It is fetched and released on each call,
                                   // and that cost is part of the figure.
                                   HDC dc = GetDC(wnd);
                                   knob->PaintKnob(dc);
                                   ReleaseDC(wnd, dc);
                               },
                               paint),
                           0));

    // The knob starts with the first colour and the first call sets the second, so no call repeats
    // the colour already in place.
    const uint32_t colors[2] = {0xFF00000D, 0x0A246A};
    int recolour = 0;
    rows.push_back(MakeRow("face rendering: doColor, 130 px", "knob paint, cached face",
                           bench::MeasurePair(
                               [&] {
                                   TData data;
                                   MakeInteger(data, static_cast<int32_t>(colors[++recolour & 1]));
                                   knob->doColor(data, 0);
                               },
                               paint),
                           10));
    // Drops any repaint the recolouring left behind, so that it cannot run in the middle of a
    // later figure.
    ValidateRect(wnd, nullptr);

    const int radius = knob->Radius(), dial = knob->DialSize();
    zo::DibBitmap face(dial + 1, dial + 1, 32);
    const TKnobFaceColors faceColors = KnobFaceColors(RGB(0xD4, 0xD0, 0xC8), RGB(0x0A, 0x24, 0x6A));
    rows.push_back(MakeRow("  the pie-fan face (oracle)", "knob paint, cached face",
                           bench::MeasurePair(
                               [&] {
                                   RenderKnobFace(face, radius, dial, 20, faceColors, TRimMethod::Pies);
                                   // GDI batches its calls. Without the flush, some of the drawing
                                   // could be charged to a later call.
                                   GdiFlush();
                               },
                               paint, 3),
                           0));
}

// ---------------------------------------------------------------- oval key

void OvalKeyFigures(zo::Control& form, std::vector<Row>& rows)
{
    // The key sits on a panel of its own so that the parent colour can be changed below without
    // touching the form.
    auto panel = zo::Control::NewCustom(&form);
    panel->SetBounds(160, 10, 80, 80);
    panel->SetColor(0x808080);
    auto key = MakeKey(panel.get(), 10, 52, 52, "", "T");
    key->SetImageList(Images());
    PumpPending();

    // The face buffer has 24 bits a pixel and the target 32, so the baseline blit includes that
    // conversion.
    zo::DibBitmap target(52, 52, 32), faceBuffer(52, 52, 24);
    FillNoise(faceBuffer, 2);
    // Paints once up front, so that the cached figure does not begin with the first paint's work.
    PaintInto(*key->Control, target.DC());
    auto blit = [&] {
        BitBlt(target.DC(), 0, 0, 52, 52, faceBuffer.DC(), 0, 0, SRCCOPY);
        // Forces the batched blit to finish inside its own timed call.
        GdiFlush();
    };
    rows.push_back(MakeRow("oval key paint, cached, 52x52 with image", "one BitBlt of the face buffer",
                           bench::MeasurePair([&] { PaintInto(*key->Control, target.DC()); }, blit), 3));
    rows.push_back(MakeRow("  the same through WM_PRINTCLIENT", "one BitBlt of the face buffer",
                           bench::MeasurePair([&] { PrintInto(*key->Control, target.DC()); }, blit), 0));

    // CacheValid false, as after every press, release or latch.
    const zo::DibBitmap supersample(208, 208, 24);
    // Only the bitmap's dimensions are used, never its pixels. 208 is four times the key's 52; at
    // 24 bits a row takes 624 bytes, already a multiple of four, so the copy is 624 * 208 = 129792
    // bytes.
    MemcpyBaseline copySupersample(static_cast<size_t>(supersample.Stride()) * supersample.Height());
    const std::string supersampleName = "memcpy of the supersample (" + Bytes(copySupersample.Size()) + ")";
    rows.push_back(MakeRow("oval key paint, uncached (CacheValid false)", supersampleName,
                           bench::MeasurePair(
                               [&] {
                                   // Cleared before each paint, because a paint may leave the
                                   // cache valid for the next one.
                                   key->CacheValid = false;
                                   PaintInto(*key->Control, target.DC());
                               },
                               std::ref(copySupersample)),
                           4));
    // A parent colour the key has not seen lately: ring, reduction and image
    // composite all anew.
    int shade = 0;
    rows.push_back(MakeRow("  uncached, a new parent colour each paint", supersampleName,
                           bench::MeasurePair(
                               [&] {
                                   // Steps through eight shades, red running from 0x60 to 0x98, so
                                   // a colour comes back only after the seven others.
                                   shade = (shade + 1) % 8;
                                   panel->SetColor(RGB(0x60 + 8 * shade, 0x80, 0x80));
                                   PaintInto(*key->Control, target.DC());
                               },
                               std::ref(copySupersample)),
                           0));
    // The colour changes may have invalidated the panel; its repaint is not wanted in the figures
    // that follow.
    ValidateRect(panel->Handle(), nullptr);
    // The key goes before its parent: destroying a window destroys its child windows too, and the
    // key would be left with a dead handle.
    key.reset();
    panel.reset();
}

// ---------------------------------------------------------------- fader

void FaderFigures(zo::Control& form, std::vector<Row>& rows)
{
    auto fader = std::make_unique<TZOTextFader>(&form);
    fader->Left = 0;
    fader->Top = 200;
    fader->Width = 424;
    fader->Height = 40;
    fader->AnchorLeft = fader->AnchorTop = 1;
    fader->Color = 0xF0CAA6;
    fader->Font = MakeFontRec("Impact", 16, frBold, 204, 0xFF00000D);
    // The figure moves the fade itself by setting FadePos, so the fader is created with Running
    // off.
    fader->Running = false;
    fader->TextAlign = 2;
    fader->PictureMode = 1;
    fader->WordWrap = 1;
    fader->Texts = "Кнопки и ручки\r\nдля различных\r\nприборов";
    fader->Init();
    PumpPending();
    // Set by hand, so that the fade has two different texts to work on: the first two lines of
    // Texts.
    fader->PreviousText = "Кнопки и ручки";
    fader->CurrentText = "для различных";

    zo::DibBitmap target(424, 40, 32);
    // One frame is 424 * 40 pixels of 4 bytes, 67840 bytes, and a cross-fade works on two of them,
    // 135680 bytes together.
    MemcpyBaseline copyFrames(2 * static_cast<size_t>(424) * 40 * 4);
    const std::string framesName = "memcpy of two frames (" + Bytes(copyFrames.Size()) + ")";
    uint8_t pos = 0;
    rows.push_back(MakeRow("fader cross-fade frame, 424x40", framesName,
                           bench::MeasurePair(
                               [&] {
                                   // From 0 this gives 4, 8, 12 and so on up to 96, then 4 again.
                                   // The position changes on every call and never reaches 0 or
                                   // goes past 96.
                                   pos = static_cast<uint8_t>(pos % 96 + 4);
                                   fader->FadePos = pos;
                                   fader->Paint(target.DC());
                               },
                               std::ref(copyFrames)),
                           3));

    zo::DibBitmap front(424, 40, 32), back(424, 40, 32);
    // Different seeds, so the blend mixes two frames that really differ.
    FillNoise(front, 3);
    FillNoise(back, 4);
    rows.push_back(MakeRow("  the blend alone", framesName,
                           bench::MeasurePair([&] { BlendFrame(front, back, 48); }, std::ref(copyFrames)), 0));
    fader.reset();
}

// ---------------------------------------------------------------- plug-ins

// The first Draw builds the plug-in's hidden form; it stays out of the timing.
bool FirstDraw(preview::Plugin& plugin, const char* path, preview::PropertyList& list, preview::MemoryBitmap& host)
{
    // A plug-in that did not load, or that lacks its Draw function, is reported on stderr. The
    // caller then returns without adding its rows, and the rest of the table is still measured.
    if (!plugin || !plugin.Draw) {
        std::fprintf(stderr, "cannot load %s\n", path);
        return false;
    }
    plugin.Draw(list.Entries(), 0, host.DC());
    return true;
}

// Compares Draw, called through the plug-in, with the same kind of knob painted directly in this
// process. Both sides are 60 x 60, and kDesignerKnob repeats the plug-in's default values, so the
// ratio shows what the plug-in's route adds.
void RotoKnobDrawFigures(zo::Control& form, std::vector<Row>& rows)
{
    preview::Plugin plugin(preview::HostPath(ROTOKNOB_DLL));
    preview::PropertyList list;
    preview::AddRotoKnobDefaults(list);
    preview::MemoryBitmap host(60, 60, RGB(255, 255, 255));
    if (!FirstDraw(plugin, ROTOKNOB_DLL, list, host))
        return;

    auto knob = MakeKnob(&form, 250, kDesignerKnob);
    PumpPending();
    zo::DibBitmap target(60, 60, 32);
    auto paint = [&] { knob->PaintKnob(target.DC()); };
    // The first paint is done here and stays out of the baseline.
    paint();

    rows.push_back(MakeRow("RotoKnob Draw 60x60, unchanged values", "the knob's own paint (testbench)",
                           bench::MeasurePair([&] { plugin.Draw(list.Entries(), 0, host.DC()); }, paint), 2));
    int position = 0;
    rows.push_back(MakeRow("  Draw, a new position each call", "the knob's own paint (testbench)",
                           bench::MeasurePair(
                               [&] {
                                   // Steps 7, 14, ... 98, 5, 12 and so on. As 7 and 100 share no
                                   // factor, all 100 positions come up before one repeats.
                                   list.SetInteger("Position", position = (position + 7) % 100);
                                   plugin.Draw(list.Entries(), 0, host.DC());
                               },
                               paint),
                           0));
    // The cast is needed because 0xFF00000F does not fit a signed 32-bit value, and braces reject
    // a narrowing conversion. It is also the knob's starting colour, so the first call, which
    // picks the second entry, already changes it.
    const int32_t colors[2] = {static_cast<int32_t>(0xFF00000F), 0x0A246A};
    int recolour = 0;
    rows.push_back(MakeRow("  Draw, a new colour each call", "the knob's own paint (testbench)",
                           bench::MeasurePair(
                               [&] {
                                   list.SetInteger("Color", colors[++recolour & 1]);
                                   plugin.Draw(list.Entries(), 0, host.DC());
                               },
                               paint, 5),
                           0));
}

// The same comparison as RotoKnobDrawFigures, with the key and the host bitmap both 123 x 69.
void OvalKeyDrawFigures(zo::Control& form, std::vector<Row>& rows)
{
    preview::Plugin plugin(preview::HostPath(OVALKEY_DLL));
    preview::PropertyList list;
    preview::AddOvalKeyDefaults(list);
    preview::MemoryBitmap host(123, 69, RGB(255, 255, 255));
    if (!FirstDraw(plugin, OVALKEY_DLL, list, host))
        return;

    auto key = MakeKey(&form, 250, 123, 69, "Push", "");
    PumpPending();
    zo::DibBitmap target(123, 69, 32);
    PaintInto(*key->Control, target.DC());

    rows.push_back(MakeRow("OvalKey Draw 123x69, unchanged values", "the key's own paint (testbench)",
                           bench::MeasurePair([&] { plugin.Draw(list.Entries(), 0, host.DC()); },
                                              [&] { PaintInto(*key->Control, target.DC()); }),
                           2));
}

// ---------------------------------------------------------------- start-up

struct FindWindows {
    // Set by the caller to choose whose windows count; CollectWindow fills the vector below.
    DWORD Process;
    std::vector<HWND> Windows;
};

BOOL CALLBACK CollectWindow(HWND wnd, LPARAM param)
{
    auto* find = reinterpret_cast<FindWindows*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    // EnumWindows goes through the top-level windows of every process, so windows of others and
    // hidden ones are left out here.
    if (process == find->Process && IsWindowVisible(wnd))
        find->Windows.push_back(wnd);
    // FALSE would stop the enumeration, and a program may have more than one window.
    return TRUE;
}

// Used both as a callback and as a plain function. It only ever clears the flag, so one window
// with paint pending decides for all, whatever the order. Hidden windows are passed over.
BOOL CALLBACK CheckPainted(HWND wnd, LPARAM param)
{
    if (IsWindowVisible(wnd) && GetUpdateRect(wnd, nullptr, FALSE))
        *reinterpret_cast<bool*>(param) = false;
    return TRUE;
}

// A visible window of the process with nothing of it or its children left
// to paint.
bool FirstPaintDone(DWORD process)
{
    FindWindows find{process, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&find));
    // With no window shown yet there is nothing to check, and the flag below would wrongly stay
    // true.
    if (find.Windows.empty())
        return false;
    bool painted = true;
    for (HWND wnd : find.Windows) {
        // EnumChildWindows visits children at every depth but not the window itself, so that one
        // is checked directly.
        CheckPainted(wnd, reinterpret_cast<LPARAM>(&painted));
        EnumChildWindows(wnd, CheckPainted, reinterpret_cast<LPARAM>(&painted));
    }
    return painted;
}

// Milliseconds from CreateProcess to the first complete paint of the
// program's window; the program is closed afterwards. 0 on failure.
double StartToFirstPaint(const std::wstring& path)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The quotes keep a path with spaces together as one argument. CreateProcessW may write into
    // its command line, so it gets a string of its own and not a constant.
    std::wstring commandLine = L"\"" + path + L"\"";
    const double start = bench::Now();
    if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 0;
    double ms = 0;
    for (;;) {
        // Gives the program up to 100 ms to finish starting and wait for input. Once it is idle
        // this returns at once, and the Sleep below sets the pace of the polling.
        WaitForInputIdle(pi.hProcess, 100);
        if (FirstPaintDone(pi.dwProcessId)) {
            ms = (bench::Now() - start) * 1000;
            break;
        }
        // Gives up when the program has ended or 30 seconds have passed; ms is then still 0, the
        // mark of a failure.
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0 || bench::Now() - start > 30)
            break;
        Sleep(1);
    }
    // The windows are looked up again because the loop keeps no list and the set may have changed
    // since. WM_CLOSE is posted, not sent, so a program that hangs cannot block this one.
    FindWindows find{pi.dwProcessId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&find));
    for (HWND wnd : find.Windows)
        PostMessageW(wnd, WM_CLOSE, 0, 0);
    // The program gets ten seconds to close by itself, so that it is not still running during the
    // next launch; after that it is ended by force.
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms;
}

// Launches the three programs in turn, so that a slow spell does not hit one of them alone, and
// takes the median of each. The one-window program is the baseline of both rows.
void StartupFigure(std::vector<Row>& rows, int launches)
{
    const std::wstring testbench = preview::HostPath(TESTBENCH_EXE);
    const std::wstring minimal = preview::HostPath(MINIMAL_EXE);
    const std::wstring many = preview::HostPath(MANY_WINDOWS_EXE);
    // The first start of each pays for loading Wine's libraries from disk.
    StartToFirstPaint(minimal);
    StartToFirstPaint(many);
    StartToFirstPaint(testbench);
    std::vector<double> a, b, c;
    for (int i = 0; i < launches; ++i) {
        // Milliseconds become microseconds, the unit of Row: 250 ms is stored as 250000 and
        // printed as "250.0 ms".
        a.push_back(StartToFirstPaint(testbench) * 1000);
        b.push_back(StartToFirstPaint(minimal) * 1000);
        c.push_back(StartToFirstPaint(many) * 1000);
    }
    rows.push_back(Row{"testbench.exe start to first paint", bench::Median(a), "a minimal one-window program",
                       bench::Median(b), 2});
    rows.push_back(Row{"  the minimal program with 31 empty child windows", bench::Median(c),
                       "a minimal one-window program", bench::Median(b), 0});
}

}  // namespace

// Sets up the libraries, runs each group of figures on one visible form, then the launches, and
// prints the rows in the order they were added. The exit code is 0 whatever the verdicts say.
int main(int argc, char** argv)
{
    bool startup = true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--no-startup") == 0)
            startup = false;

    InitCommonControls();
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    EnableDispatch();
    // Holds this thread on the first processor, so that a move to another one, with cold caches,
    // does not disturb the rounds.
    SetThreadAffinityMask(GetCurrentThread(), 1);

    std::vector<Row> rows;
    {
        // The inner scope destroys the form before the start-up launches and before GDI+ is shut
        // down.
        auto form = zo::Control::NewForm(nullptr, "Benchmark");
        form->SetBounds(20, 20, 500, 300);
        form->SetColor(0xD4D0C8);
        form->SetVisible(true);
        PumpPending();
        KnobFigures(*form, rows);
        OvalKeyFigures(*form, rows);
        FaderFigures(*form, rows);
        RotoKnobDrawFigures(*form, rows);
        OvalKeyDrawFigures(*form, rows);
        PumpPending();
    }
    if (startup)
        StartupFigure(rows, 7);

    bench::PrintTable(rows);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
