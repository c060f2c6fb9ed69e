// What an oval key paints: the bevel ring's shades, caption and image, the
// disabled look, the elliptic window, images from the list, and that a
// recoloured parent costs no endless repaints and nothing leaks.
#include "KeyFixture.h"

#include "common/HandleProbe.h"
#include "platform/MemoryStream.h"

using namespace ovaltest;

namespace {

// The program's eight images, plus "EMPTY" for a resource that does not exist.
TNamedImageList* Images() {
    // Function statics, so one list and its streams serve every caller. The streams are declared
    // before the list and are therefore destroyed after it, which keeps the raw pointers handed to
    // MakeImageList valid for as long as the list exists.
    static std::vector<std::unique_ptr<zo::MemoryStream>> streams;
    static std::unique_ptr<TNamedImageList> list;
    if (!list) {
        std::vector<zo::MemoryStream*> images;
        for (const char* name : {"STREAM0", "STREAM1", "STREAM2", "STREAM3", "STREAM4", "STREAM5", "STREAM6",
                                 "STREAM7", "NOSUCHSTREAM"}) {
            streams.push_back(LoadResourceStream(name));
            // Growing the vector moves the unique_ptrs but not the streams they point to, so
            // pointers taken in earlier rounds stay good.
            images.push_back(streams.back().get());
        }
        // Nine names stand in the same order as the nine streams: T goes with STREAM0, 1 with
        // STREAM2 and EMPTY with NOSUCHSTREAM. A new image needs its name and its stream at the
        // same position.
        list = MakeImageList("T\r\nDEMO\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nEMPTY", images);
    }
    return list.get();
}

// The face away from the ring: a disc around the centre of a 52 x 52 key.
const RECT kInner{8, 8, 44, 44};
// Pixel indices run from 0 to 51, so the centre is 25.5. With radius 17 the middle rows reach from
// x = 9 (16.5 away) to x = 42, which leaves room to compare with a pixel shifted by one.
bool InCentre(int x, int y) { return (x - 25.5) * (x - 25.5) + (y - 25.5) * (y - 25.5) <= 17 * 17; }

// Works only for a 52 x 52 key, since the size is fixed here and in InCentre. Each matching pixel
// adds 1, because the bool converts to 0 or 1.
int CountCentre(const zotest::WindowPixels& px, const std::function<bool(COLORREF)>& match) {
    int n = 0;
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 52; ++x) n += InCentre(x, y) && match(px.At(x, y));
    return n;
}

// Meaningful only for keys on a kGrey parent; on another colour the bare face itself would count
// as drawn.
bool NotBase(COLORREF c) { return c != kGrey; }

// Allows a rounding difference of 1 between neighbouring channels, so (128, 129, 130) still passes
// as grey while (90, 160, 220) does not.
bool IsGrey(COLORREF c) {
    return std::abs(GetRValue(c) - GetGValue(c)) <= 1 && std::abs(GetGValue(c) - GetBValue(c)) <= 1;
}

// Smallest and largest value of one channel over the pixels of the upper-left
// (or lower-right) half, away from the two joints on the anti-diagonal.
struct Range {
    // Inverted start values, so the first pixel sets both ends. If no pixel is taken, Min stays
    // above Max and comparisons with a real shade fail.
    int Min = 255, Max = 0;
};
Range HalfRange(const zotest::WindowPixels& px, bool upperLeft, int channel) {
    Range r;
    const int w = px.Width(), h = px.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Zero on the anti-diagonal, negative towards the upper left: in a 52 x 52 key the
            // corner (0, 0) gives -51 and (51, 51) gives 51. Only the width enters, so the halves
            // are right for square keys only.
            const int side = x + y - (w - 1);
            // Keeps side <= -8 for the upper-left half and side >= 8 for the other. The 15
            // diagonals from -7 to 7 belong to neither, because light and dark meet there.
            if (upperLeft ? side > -8 : side < 8) continue;
            const COLORREF c = px.At(x, y);
            const int v = channel == 0 ? GetRValue(c) : channel == 1 ? GetGValue(c) : GetBValue(c);
            r.Min = std::min(r.Min, v);
            r.Max = std::max(r.Max, v);
        }
    return r;
}

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

int Channel(COLORREF c, int channel) { return channel == 0 ? GetRValue(c) : channel == 1 ? GetGValue(c) : GetBValue(c); }

}  // namespace

class KeyPaint : public KeyTest {
protected:
    // The image name is set in AddKey's callback and the list is attached only after AddKey
    // returns. The default list is looked up on each call that omits it; passing nullptr gives a
    // key without any list.
    TZOOvalKey& AddImageKey(zo::Control* parent, int left, int top, const std::string& image,
                            TNamedImageList* list = Images()) {
        TZOOvalKey& key = AddKey(parent, left, top, [&](TZOOvalKey& k) { k.ImageName = image; });
        key.SetImageList(list);
        return key;
    }
};

// Up, the ring is lit from the upper left: base + 72 there (ends + 18), base - 72
// on the lower right (ends - 36), clamped per channel.
TEST_F(KeyPaint, BevelShadesFromTheParentsColour) {
    // The low byte is 13, the value of COLOR_HIGHLIGHT. The expected shades are taken from
    // GetSysColor, so the test holds under whatever colour scheme the machine runs.
    const uint32_t highlight = 0xFF00000D;
    const COLORREF sys = GetSysColor(COLOR_HIGHLIGHT);
    struct Case {
        const char* name;
        uint32_t parent;
        COLORREF rgb;
    } cases[] = {{"white", 0xFFFFFF, 0xFFFFFF}, {"black", 0x000000, 0x000000}, {"grey", kGrey, kGrey},
                 {"system highlight", highlight, sys}};
    int left = 0;
    for (const Case& c : cases) {
        // Each key gets a parent panel of its own colour. The panels are 60 wide and 64 apart, so
        // they don't overlap.
        TZOOvalKey& key = AddKey(AddPanel(left, 0, 60, 60, c.parent), 4, 4);
        left += 64;
        const zotest::WindowPixels px(Wnd(key));
        for (int ch = 0; ch < 3; ++ch) {
            const int base = Channel(c.rgb, ch);
            const Range light = HalfRange(px, true, ch), dark = HalfRange(px, false, ch);
            // The halves include the face and the corners as well as the ring, so the base colour
            // must appear as the darkest value here and as the brightest in the dark half. For
            // white, light runs from 255 to 255, because 327 is clamped, and dark from 183 to 255.
            // For black, light runs from 0 to 72 and dark stays at 0.
            EXPECT_EQ(base, light.Min) << c.name << " channel " << ch;
            EXPECT_EQ(Clamp(base + 72), light.Max) << c.name << " channel " << ch;
            EXPECT_EQ(Clamp(base - 72), dark.Min) << c.name << " channel " << ch;
            EXPECT_EQ(base, dark.Max) << c.name << " channel " << ch;
        }
    }
}

// The arcs' end points of a 52 x 52 key seen on the ring: main shades, soft
// ends and the two joints repainted in the base colour.
TEST_F(KeyPaint, RingZonesOfA52x52Key) {
    TZOOvalKey& key = AddKey(Form(), 20, 20);
    const zotest::WindowPixels px(Wnd(key));
    const int base = Green(kGrey);
    // Degrees run counter-clockwise from the right, so 135 is the lit upper left and 315 the
    // shaded lower right. The main range 19 to 72 and the soft range 1 to 18 don't overlap, so an
    // arc that ends too early or too late fails. The pairs 57 and 36, and 213 and 235, lie on
    // either side of the joints at 45 and 225.
    struct Zone {
        double degrees;
        int low, high;  // deviation from the base, inclusive
    } zones[] = {
        {90, 19, 72},   {135, 19, 72},  {180, 19, 72},   // arc 1
        {57, 1, 18},    {213, 1, 18},                    // arcs 2, 3
        {45, -8, 8},    {225, -8, 8},                    // arcs 8, 7
        {270, -72, -37}, {315, -72, -37}, {0, -72, -37}, // arc 4
        {36, -36, -1},  {235, -36, -1},                  // arcs 5, 6
    };
    for (const Zone& z : zones) {
        const int d = RingShade(px, base, z.degrees);
        EXPECT_TRUE(d >= z.low && d <= z.high) << z.degrees << " degrees: " << d;
    }
}

TEST_F(KeyPaint, PressSwapsTheHalvesAndShiftsCaptionAndImage) {
    TZOOvalKey& text = AddKey(Form(), 20, 20, [](TZOOvalKey& k) { k.Caption = "Wg"; });
    TZOOvalKey& image = AddImageKey(Form(), 100, 20, "1");
    for (TZOOvalKey* key : {&text, &image}) {
        const zotest::WindowPixels up(Wnd(*key));
        // Without this check two blank middles would match each other and the comparison below
        // would prove nothing.
        ASSERT_GT(CountCentre(up, NotBase), 20) << key->ImageName;
        MoveTo(Wnd(*key), 26, 26);
        Press();
        // Captured between Press and Release, because a key without Lock is down only while the
        // button is held.
        const zotest::WindowPixels down(Wnd(*key));
        Release();
        int differ = 0;
        // Each pixel of the raised middle must reappear one to the right and one down. Only the
        // disc is compared, since the ring swaps its shades instead of moving. The disc ends at
        // 42, so x + 1 stays inside the window.
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 52; ++x) differ += InCentre(x, y) && up.At(x, y) != down.At(x + 1, y + 1);
        EXPECT_EQ(0, differ) << key->ImageName << ": the middle moved by (1, 1)";
        // The signs are the reverse of the raised key's: the upper left is now darker than the
        // base and the lower right lighter.
        EXPECT_LT(RingShade(down, Green(kGrey), 135), 0) << key->ImageName;
        EXPECT_GT(RingShade(down, Green(kGrey), 315), 0) << key->ImageName;
    }
}

TEST_F(KeyPaint, CaptionIsPlacedByTheHeightOfAAndDrawnOnOneLine) {
    TZOOvalKey& plain = AddKey(Form(), 20, 20, [](TZOOvalKey& k) { k.Caption = "A"; });
    TZOOvalKey& broken = AddKey(Form(), 100, 20, [](TZOOvalKey& k) { k.Caption = "A\r\nB"; });
    // Measures a line in the key's own font on a memory DC. The old font is selected back before
    // DeleteDC, so the key's font is not left selected in a DC that is going away.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, plain.Control->FontHandle());
    SIZE line{};
    GetTextExtentPoint32W(dc, L"A", 1, &line);
    SelectObject(dc, old);
    DeleteDC(dc);

    auto ink = [](COLORREF c) { return c == RGB(0, 0, 0); };
    const RECT a = BoundsOf(zotest::WindowPixels(Wnd(plain)), kInner, ink);
    const RECT ab = BoundsOf(zotest::WindowPixels(Wnd(broken)), kInner, ink);
    // Makes sure some black ink was found before its bounds are used as the reference for the
    // second key.
    ASSERT_LT(a.top, a.bottom);
    EXPECT_EQ(a.top, ab.top) << "placed like a lone A";
    // If the line break were obeyed, B would stand a line height lower and the ink would reach
    // past a.top + line.cy.
    EXPECT_LT(ab.bottom, a.top + line.cy) << "no second line";
    EXPECT_GT(ab.right - ab.left, a.right - a.left) << "B follows on the same line";
}

TEST_F(KeyPaint, LatchedCaptionUsesLockFontColor) {
    // Lock together with Down gives a latched key from the start, without any mouse input.
    TZOOvalKey& key = AddKey(Form(), 20, 20, [](TZOOvalKey& k) {
        k.Lock = true;
        k.Down = true;
        k.Caption = "ON";
        k.LockFontColor = RGB(255, 0, 0);
    });
    const zotest::WindowPixels px(Wnd(key));
    EXPECT_GT(px.Count(kInner, RGB(255, 0, 0)), 0);
    // No pure black may remain, so the whole caption has changed colour and not just a part of it.
    EXPECT_EQ(0, px.Count(kInner, RGB(0, 0, 0)));
}

TEST_F(KeyPaint, DisabledKeyDrawsCaptionAndImageGreyAndKeepsItsBevel) {
    const COLORREF blue = RGB(90, 160, 220);  // not the grey of the disabled caption
    TZOOvalKey& text = AddKey(AddPanel(10, 10, 70, 70, blue), 8, 8, [](TZOOvalKey& k) { k.Caption = "Wg"; });
    TZOOvalKey& image = AddImageKey(Form(), 100, 20, "1");
    auto coloured = [](COLORREF c) { return !IsGrey(c); };
    // Captured while both keys are enabled; these pictures are the reference for the ring and
    // prove that there was black text and colour to lose.
    const zotest::WindowPixels textOn(Wnd(text)), imageOn(Wnd(image));
    ASSERT_GT(textOn.Count(kInner, RGB(0, 0, 0)), 0);
    ASSERT_GT(CountCentre(imageOn, coloured), 0) << "a coloured image";

    text.Control->SetEnabled(false);
    image.Control->SetEnabled(false);
    const zotest::WindowPixels textOff(Wnd(text)), imageOff(Wnd(image));
    EXPECT_GT(textOff.Count(kInner, RGB(128, 128, 128)), 0);
    EXPECT_EQ(0, textOff.Count(kInner, RGB(0, 0, 0)));
    // This key stands on the grey form, so the whole disc can be tested for colour. On the blue
    // panel the background itself would count as coloured.
    EXPECT_EQ(0, CountCentre(imageOff, coloured)) << "no colour left";
    EXPECT_GT(CountCentre(imageOff, NotBase), 20) << "but still drawn";
    // The ring is compared at eight points, 45 degrees apart, through the green channel; the blue
    // panel's green value is the base for both pictures.
    for (double degrees : {0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0})
        EXPECT_EQ(RingShade(textOn, GetGValue(blue), degrees), RingShade(textOff, GetGValue(blue), degrees))
            << degrees;
}

// The window region is the ellipse (-1, -1)-(W + 1, H + 1): the corners are
// the parent's, the ring at the window's edge is not cut off.
TEST_F(KeyPaint, CornersOutsideTheEllipseBelongToTheParent) {
    TZOOvalKey& key = AddKey(Form(), 20, 20);
    UpdateWindow(Wnd(key));
    // GetWindowRgn copies into a region that must already exist, and the copy belongs to the
    // caller, hence the DeleteObject below. It returns ERROR when the window has no region at all.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(Wnd(key), region));
    // For this size the ellipse has its centre at (26, 26) and radius 27. The point (4, 4) is 22
    // away on both axes, and 968 is more than 729, so it lies outside; (26, 0) is 26 away and lies
    // inside.
    for (POINT corner : {POINT{0, 0}, POINT{51, 0}, POINT{0, 51}, POINT{51, 51}, POINT{4, 4}})
        EXPECT_FALSE(PtInRegion(region, corner.x, corner.y)) << corner.x << ", " << corner.y;
    for (POINT edge : {POINT{26, 0}, POINT{0, 26}, POINT{51, 26}, POINT{26, 51}, POINT{26, 26}})
        EXPECT_TRUE(PtInRegion(region, edge.x, edge.y)) << edge.x << ", " << edge.y;
    DeleteObject(region);

    // On screen, over a parent that paints a pattern its own colour does not show.
    auto paintRed = [](zo::Control& c, HDC dc) {
        // ExtTextOutW with ETO_OPAQUE and no text fills the rectangle with the background colour,
        // so no brush has to be made or freed.
        RECT r = c.ClientRect();
        SetBkColor(dc, RGB(255, 0, 0));
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    };
    zo::Control* panel = AddPanel(200, 20, 100, 100);
    // Only the painting is replaced and the panel's colour property stays. The key takes its face
    // from that property, so red can show only where the key's window does not cover the panel.
    panel->OnPaint = paintRed;
    TZOOvalKey& onRed = AddKey(panel, 20, 20);
    RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    zotest::PumpFor(100);
    // GetPixel reads the real screen, so the key's origin is converted to screen coordinates. The
    // form has to be visible and uncovered at that spot when the pixels are read.
    POINT origin{0, 0};
    ClientToScreen(Wnd(onRed), &origin);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(screen, origin.x, origin.y));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(screen, origin.x + 51, origin.y + 51));
    EXPECT_EQ(kGrey, GetPixel(screen, origin.x + 26, origin.y + 26));
    ReleaseDC(nullptr, screen);
}

TEST_F(KeyPaint, RegionFollowsALaterSizeOfTheWindowOnTheNextRebuild) {
    TZOOvalKey& key = AddKey(Form(), 20, 20);
    UpdateWindow(Wnd(key));
    // Resizes the control directly and not through the key's own Width and Height, so the key has
    // to notice the new size itself.
    key.Control->SetSize(90, 60);
    MoveTo(Wnd(key), 26, 26);
    Press();  // the next face rebuild makes the new region
    Release();
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(Wnd(key), region));
    // The new ellipse spans (-1, -1) to (91, 61), with its centre at (45, 30) and radii 46 and 31.
    // The point (89, 30) lies outside the old region, so it passes only if a new one was made;
    // (80, 4) lies beyond the new curve.
    for (POINT edge : {POINT{45, 0}, POINT{0, 30}, POINT{89, 30}, POINT{45, 59}})
        EXPECT_TRUE(PtInRegion(region, edge.x, edge.y)) << edge.x << ", " << edge.y;
    EXPECT_FALSE(PtInRegion(region, 80, 4));
    DeleteObject(region);
}

TEST_F(KeyPaint, ImagesComeFromTheList) {
    TZOOvalKey& shown = AddImageKey(Form(), 20, 20, "T");
    TZOOvalKey& empty = AddImageKey(Form(), 80, 20, "EMPTY");
    // The list has DEMO in capitals, so this lower-case name must not be found: the lookup minds
    // the case.
    TZOOvalKey& unknown = AddImageKey(Form(), 140, 20, "demo");
    TZOOvalKey& noList = AddImageKey(Form(), 200, 20, "T", nullptr);

    EXPECT_GT(CountCentre(zotest::WindowPixels(Wnd(shown)), NotBase), 20) << "the arrow";
    // A name that is in the list but whose stream holds no picture still gets the normal bevel,
    // unlike the two keys below, whose lookup fails.
    EXPECT_TRUE(DrawnUp(empty)) << "an empty stream still gives a key";
    EXPECT_EQ(0, CountCentre(zotest::WindowPixels(Wnd(empty)), NotBase)) << "but no picture";
    for (TZOOvalKey* key : {&unknown, &noList}) {
        const zotest::WindowPixels px(Wnd(*key));
        // All 2704 pixels must be the background grey, ring included, so the key has drawn
        // nothing.
        EXPECT_EQ(52 * 52, px.Count(RECT{0, 0, 52, 52}, kGrey)) << "no ellipse, only the window's own background";
    }
}

// The parent's colour no longer matches the key's own, so every paint rebuilds
// the face; the region is the same, so nothing asks for yet another paint.
TEST_F(KeyPaint, RecolouredParentCostsNoEndlessRepaints) {
    zo::Control* panel = AddPanel(20, 20, 200, 100);
    TZOOvalKey& key = AddKey(panel, 10, 10, [](TZOOvalKey& k) { k.Caption = "Idle"; });
    TZOOvalKey& image = AddImageKey(panel, 80, 10, "2");
    int paints[2] = {0, 0};
    TZOOvalKey* keys[2] = {&key, &image};
    for (int i = 0; i < 2; ++i) {
        // The key's own handler is copied and called from the counting one, so painting goes on as
        // before. The index and the copy are captured by value because both belong to one round of
        // the loop.
        auto paint = keys[i]->Control->OnPaint;
        keys[i]->Control->OnPaint = [&paints, i, paint](zo::Control& c, HDC dc) {
            ++paints[i];
            paint(c, dc);
        };
    }
    // Lets the paints caused by creating the keys run out before the counters are cleared.
    zotest::PumpFor(200);
    paints[0] = paints[1] = 0;
    panel->SetColor(RGB(0, 0, 160));
    RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // A paint that asks for another paint would run through this whole second and go far beyond
    // the limit of 2.
    zotest::PumpFor(1000);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(paints[i], 1) << i;
        EXPECT_LE(paints[i], 2) << i;
        // The point (26, 4) is near the top, above caption and picture, so it shows the plain face
        // colour.
        EXPECT_EQ(RGB(0, 0, 160), zotest::WindowPixels(Wnd(*keys[i])).At(26, 4)) << "rebuilt in the new colour";
    }
}

TEST_F(KeyPaint, CreatePaintFreeLeaksNothing) {
    auto cycle = [&] {
        // Owned here and not made through AddKey, so the key is freed at the end of each cycle.
        // The pixel capture is declared later and is therefore released before the key.
        auto key = std::make_unique<TZOOvalKey>(Form());
        key->Left = key->Top = 20;
        key->Width = key->Height = 52;
        key->Caption = "Leak";
        key->ImageName = "3";
        key->Font = MakeFontRec("MS Sans Serif", 8, 0, DEFAULT_CHARSET, 0);
        key->Init();
        key->SetImageList(Images());
        zotest::WindowPixels px(Wnd(*key));
        UpdateWindow(Wnd(*key));
    };
    // One cycle runs before the baseline is read, because the first use creates things that stay,
    // such as the static list in Images().
    cycle();
    const int gdi = zotest::GdiProbe(), user = zotest::UserProbe();
    // Even one handle lost per cycle would show up as a difference of 1000, and both counts must
    // match exactly.
    for (int i = 0; i < 1000; ++i) cycle();
    EXPECT_EQ(gdi, zotest::GdiProbe());
    EXPECT_EQ(user, zotest::UserProbe());
}

// Keys of one size, parent colour and state share one ring; any difference
// in those must give the key a ring of its own.
TEST_F(KeyPaint, EqualKeysShareRingsAndOthersDrawTheirOwn) {
    struct Case {
        const char* name;
        int width, height;
        uint32_t parent;
        bool down;
    };
    // Each later case differs from "grey up" in one respect only: the state, the parent's colour
    // or the size. A ring shared on too few of these would give two cases the same face.
    const Case cases[] = {{"grey up", 52, 52, kGrey, false},   {"grey down", 52, 52, kGrey, true},
                          {"white up", 52, 52, 0xFFFFFF, false}, {"smaller", 45, 45, kGrey, false},
                          {"flatter", 52, 40, kGrey, false}};
    const int count = static_cast<int>(std::size(cases));
    auto paintAll = [&](int top, bool reversed) {
        std::vector<std::vector<COLORREF>> faces(count);
        for (int n = 0; n < count; ++n) {
            // The second run creates the keys in the opposite order but stores each face under its
            // case index, so the results can be compared directly. A face that depended on which
            // key came first would differ.
            const int i = reversed ? count - 1 - n : n;
            const Case& c = cases[i];
            TZOOvalKey& key = AddKey(AddPanel(i * 64, top, 60, 60, c.parent), 4, 4, [&](TZOOvalKey& k) {
                k.Width = c.width;
                k.Height = c.height;
                if (c.down) {
                    // Lock keeps the key down without the mouse, so its pressed face can be
                    // captured like the others.
                    k.Lock = 1;
                    k.Down = true;
                }
            });
            const zotest::WindowPixels px(Wnd(key));
            for (int y = 0; y < px.Height(); ++y)
                for (int x = 0; x < px.Width(); ++x) faces[i].push_back(px.At(x, y));
        }
        return faces;
    };
    const std::vector<std::vector<COLORREF>> first = paintAll(0, false), second = paintAll(70, true);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(first[i], second[i]) << cases[i].name;
        // Faces of different sizes already differ in length, 2704 pixels against 2025 or 2080. The
        // colour and state cases have equal lengths and must differ in their pixels.
        for (int j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]) << cases[i].name << " / " << cases[j].name;
    }
}

// Keys showing the same picture share its decoded image; each still shows
// its own picture, whatever order they load in and after others are freed.
TEST_F(KeyPaint, KeysShowTheirOwnPicturesWhenDecodedImagesAreShared) {
    auto face = [](const TZOOvalKey& key) {
        const zotest::WindowPixels px(Wnd(key));
        std::vector<COLORREF> pixels;
        for (int y = 0; y < px.Height(); ++y)
            for (int x = 0; x < px.Width(); ++x) pixels.push_back(px.At(x, y));
        return pixels;
    };
    const char* names[] = {"1", "2", "DEMO"};
    std::vector<std::vector<COLORREF>> first;
    for (int i = 0; i < 3; ++i) first.push_back(face(AddImageKey(Form(), 10 + 60 * i, 10, names[i])));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]) << names[i] << " / " << names[j];
    // Loads the same pictures again from last to first; each face must equal the one captured in
    // the first round.
    for (int i = 2; i >= 0; --i) EXPECT_EQ(first[i], face(AddImageKey(Form(), 10 + 60 * i, 80, names[i]))) << names[i];

    // Held in its own pointer so that it can be freed in the middle of the test, after it has
    // shown the same picture as an earlier DEMO key.
    auto alone = std::make_unique<TZOOvalKey>(Form());
    alone->Left = 10;
    alone->Top = 150;
    alone->Width = alone->Height = 52;
    alone->ImageName = "DEMO";
    alone->Init();
    alone->SetImageList(Images());
    EXPECT_EQ(first[2], face(*alone));
    alone.reset();
    // Index 1 is the picture named "2". It must still come out right for a new key after the DEMO
    // key has been freed.
    EXPECT_EQ(first[1], face(AddImageKey(Form(), 70, 150, "2")));
}
