// The colour list box: reading own colour lists, the built-in palettes, and
// real list views clicked with mouse and key messages.

#include "controls/zoColorListBox.h"

#include "common/HandleProbe.h"
#include "common/PixelReader.h"
#include "common/Pump.h"
#include "windows/WinFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- model

TEST(ColorListModel, ReadsOwnColourLines)
{
    // The name ends at the first equals sign, and the value is hexadecimal up to the first
    // character that is no hex digit: "a=b=c" gives 0xB and "FFg1" gives 0xFF. A line without an
    // equals sign serves as both name and value, so "12ab" is worth 0x12AB while "plain" gives 0.
    const struct {
        const char* line;
        bool swap;
        const char* name;
        uint32_t value;
    } cases[] = {
        {"Tone=$0000FF", false, "Tone", 0x0000FF}, {"Tone=$0000FF", true, "Tone", 0xFF0000},
        {"x=112233", true, "x", 0x332211},         {"x=12ab", false, "x", 0x12AB},
        {"x=FFg1", false, "x", 0xFF},              {"x=$", false, "x", 0},
        {"x=", false, "x", 0},                     {"a=b=c", false, "a", 0xB},
        {"=FF", false, "", 0xFF},                  {"12ab", false, "12ab", 0x12AB},
        {"plain", false, "plain", 0},              {"x=1FFFFFFFF", false, "x", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        const TColorEntry entry = ParseColorLine(c.line, c.swap);
        EXPECT_EQ(c.name, entry.Name) << c.line;
        EXPECT_EQ(c.value, entry.Value) << c.line << (c.swap ? " swapped" : "");
    }
    // System colours such as 0x80000018 are marked in the top byte, so a swap that moved it would
    // turn them into something else.
    EXPECT_EQ(0x80332211u, SwapRedBlueBytes(0x80112233u)) << "the top byte stays";
}

// ---------------------------------------------------------------- element

std::string ColorEvent(const char* name, uint32_t color)
{
    // The number is written as signed, so a system colour comes out negative: 0x80000018 reads
    // -2147483624.
    return std::string(name) + ":" + std::to_string(static_cast<int32_t>(color));
}

// Exact, case-sensitive search that returns the first match or -1. The tests use the result
// directly as a table index and as an image index, so the names they pass must be in the table.
int IndexOfName(const TNamedColor* table, int count, const std::string& name)
{
    for (int i = 0; i < count; ++i)
        if (name == table[i].Name)
            return i;
    return -1;
}

// A swatch's 16 x 16 picture as the image list draws it over a colour.
class SwatchCanvas {
public:
    // The 256 pixels as the DIB holds them (0x00RRGGBB, top row first).
    std::vector<uint32_t> Draw(HIMAGELIST list, int index, COLORREF under, UINT flags)
    {
        // The whole square is filled first, so any pixel the image leaves see-through shows this
        // colour and not the previous drawing.
        zo::Brush brush(CreateSolidBrush(under));
        const RECT all{0, 0, 16, 16};
        FillRect(dc_, &all, brush);
        ImageList_DrawEx(list, index, dc_, 0, 0, 16, 16, CLR_DEFAULT, CLR_DEFAULT, flags);
        // GDI may still hold drawing calls in its batch; they must be finished before the bitmap's
        // memory is read directly.
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(bits_);
        // Returns a copy of the 16 * 16 pixels, because the next call draws into the same memory.
        return std::vector<uint32_t>(pixels, pixels + 256);
    }

private:
    static HBITMAP MakeDib(HDC dc, void** bits)
    {
        BITMAPINFO bi{};
        // The negative height makes the rows run from the top down, which the index y * 16 + x in
        // PixelAt depends on.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        return CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
    }

    // The order of these members matters. The bitmap is made with dc_ and writes its address into
    // bits_, so both must be initialised before it. The selection comes last and is therefore
    // undone first, since a bitmap should not be deleted while a DC still has it selected.
    zo::MemoryDC dc_;
    void* bits_ = nullptr;
    zo::Bitmap bitmap_{MakeDib(dc_, &bits_)};
    zo::SelectGuard select_{dc_, bitmap_};
};

COLORREF PixelAt(const std::vector<uint32_t>& pixels, int x, int y)
{
    // The DIB keeps red in the high byte and a COLORREF keeps it in the low one, so the channels
    // are taken apart and put together again: blue, 0x0000FF here, becomes 0xFF0000. The top byte
    // is dropped.
    const uint32_t p = pixels[y * 16 + x] & 0xFFFFFF;
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

class ColorListTest : public FormTest {
protected:
    // Creates a list with common settings, lets setup change them before Init, and wires the
    // events only afterwards. Nothing raised during Init therefore reaches rec.
    TZOColorListBox& Make(const std::function<void(TZOColorListBox&)>& setup = {})
    {
        auto* list = new TZOColorListBox(Form->Control);
        list->AnchorLeft = list->AnchorTop = 1;
        list->Left = 10;
        list->Top = 10;
        list->Width = 160;
        list->Height = 250;
        list->Color = 0xFF000005;
        list->Font = MakeFontRec("MS Sans Serif", 8, 0, DEFAULT_CHARSET, 0);
        list->HistorySize = 5;
        if (setup)
            setup(*list);
        list->Init();
        Children.push_back(list);
        rec.Wire(list->onColor, "color");
        rec.Wire(list->onChoose, "choose");
        rec.Wire(list->onDblClick, "dbl");
        return *list;
    }

    // Returns the first row with exactly this caption, or -1. Remembered rows carry a "-History "
    // prefix, so a plain name still finds the palette row below them.
    static int RowOf(const TZOColorListBox& list, const std::string& caption)
    {
        for (int i = 0; i < list.RowCount(); ++i)
            if (list.RowCaption(i) == caption)
                return i;
        return -1;
    }

    static LPARAM PointOf(const TZOColorListBox& list, int row)
    {
        const HWND wnd = list.Control->Handle();
        // Scrolls the row into view before its rectangle is read; the position of a row out of
        // view would not be a place to click.
        ListView_EnsureVisible(wnd, row, FALSE);
        RECT r{};
        ListView_GetItemRect(wnd, row, &r, LVIR_LABEL);
        return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    static void ClickAt(const TZOColorListBox& list, LPARAM at)
    {
        const HWND wnd = list.Control->Handle();
        SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(wnd, WM_LBUTTONUP, 0, at);
        // Handles whatever the clicks have posted, so the events are recorded before the caller
        // looks at them.
        zotest::PumpPending();
    }

    static void Click(const TZOColorListBox& list, int row) { ClickAt(list, PointOf(list, row)); }

    // Sends the sequence Windows produces for a double click: down, up, double click, up. The
    // first pair is an ordinary click, which is why a colour event can precede the double-click
    // event in the tests.
    static void DoubleClickAt(const TZOColorListBox& list, LPARAM at)
    {
        const HWND wnd = list.Control->Handle();
        ClickAt(list, at);
        SendMessageW(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(wnd, WM_LBUTTONUP, 0, at);
        zotest::PumpPending();
    }

    static void DoubleClick(const TZOColorListBox& list, const std::string& caption)
    {
        // The row is looked up on each call because remembered rows push the palette down.
        DoubleClickAt(list, PointOf(list, RowOf(list, caption)));
    }

    static void Key(const TZOColorListBox& list, WPARAM key)
    {
        const HWND wnd = list.Control->Handle();
        SendMessageW(wnd, WM_KEYDOWN, key, 1);
        // Bits 30 and 31 are set as in a real key release: the key was down before and is now
        // going up.
        SendMessageW(wnd, WM_KEYUP, key, 0xC0000001);
        zotest::PumpPending();
    }

    // Shared by all lists made in one test, so the tests clear it before looking at a new step.
    Recorder rec;
};

TEST_F(ColorListTest, BuiltInPalettesAndOwnListsFillTheRows)
{
    const struct {
        const char* name;
        uint8_t palette;
        const char* custom;
        bool swap;
        int rows;
        const char* first;
        uint32_t firstColor;
        const char* last;
        uint32_t lastColor;
    } cases[] = {
        {"standard", 0, "", false, 47, "Black", 0, "WindowText", 0x80000008},
        {"named", 1, "", false, 218, "Air Force Blue", 0xA88A5D, "Zaffre", 0xA81400},
        {"own list wins", 1, "Tone=$0000FF", false, 1, "Tone", 0x0000FF, "Tone", 0x0000FF},
        {"own list swapped", 0, "Tone=$0000FF", true, 1, "Tone", 0xFF0000, "Tone", 0xFF0000},
        {"own lines", 0, "A=10\r\nplain\r\nB=$20\r\n", false, 3, "A", 0x10, "B", 0x20},
    };
    for (const auto& c : cases) {
        TZOColorListBox& list = Make([&](TZOColorListBox& l) {
            l.Palette = c.palette;
            l.CustomColors = c.custom;
            l.SwapRedBlue = c.swap;
        });
        const int rows = list.RowCount();
        // Stops here on a wrong count, as the checks below use the first and last row.
        ASSERT_EQ(c.rows, rows) << c.name;
        EXPECT_EQ(c.first, list.RowCaption(0)) << c.name;
        EXPECT_EQ(c.firstColor, list.RowColor(0)) << c.name;
        EXPECT_EQ(c.last, list.RowCaption(rows - 1)) << c.name;
        EXPECT_EQ(c.lastColor, list.RowColor(rows - 1)) << c.name;
        EXPECT_EQ(rows, ImageList_GetImageCount(list.Images())) << c.name;
        // Without remembered rows, each palette entry's picture has the same index as its row.
        EXPECT_EQ(rows - 1, list.RowImage(rows - 1)) << c.name;
        EXPECT_EQ(list.Images(), ListView_GetImageList(list.Control->Handle(), LVSIL_SMALL)) << c.name;
    }
    // Children holds the lists in the order of the cases, so 0 is the standard palette and 1 the
    // named one.
    const TZOColorListBox& standard = *static_cast<TZOColorListBox*>(Children[0]);
    EXPECT_EQ(255u, standard.RowColor(RowOf(standard, "Red")));
    EXPECT_EQ(0x80000018u, standard.RowColor(RowOf(standard, "InfoBk")));
    EXPECT_TRUE(standard.Control->Style() & LVS_NOCOLUMNHEADER);
    const TZOColorListBox& named = *static_cast<TZOColorListBox*>(Children[1]);
    for (const char* own : {"Kiwi", "Mulberry", "Tyrian purple"})
        EXPECT_GE(RowOf(named, own), 0) << own;
}

TEST_F(ColorListTest, ClicksAndArrowKeysReportEachNewColourOnce)
{
    TZOColorListBox& list = Make();
    const int red = RowOf(list, "Red"), blue = RowOf(list, "Blue");
    Click(list, red);
    Click(list, red);
    EXPECT_EQ(ColorEvent("color", 255), Join(rec.Events)) << "the same row clicked twice reports once";
    EXPECT_EQ("Red", list.SelectedText);

    rec.Events.clear();
    Click(list, blue);
    // Fuchsia follows Blue in the palette, so one step down must select and report it just as a
    // click would.
    Key(list, VK_DOWN);
    EXPECT_EQ(ColorEvent("color", 0xFF0000) + " " + ColorEvent("color", 0xFF00FF), Join(rec.Events));
    EXPECT_EQ("Fuchsia", list.SelectedText);

    rec.Events.clear();
    Click(list, RowOf(list, "InfoBk"));
    EXPECT_EQ(ColorEvent("color", 0x80000018), Join(rec.Events)) << "a system colour is reported as such";
}

// The list compares colours, not rows. Moving from A to B is silent because both are 0xFF, while
// going down to C and back up to B reports 0xFF00 and then 0xFF again.
TEST_F(ColorListTest, RowsOfTheSameColourReportNothingBetweenThem)
{
    TZOColorListBox& list = Make([](TZOColorListBox& l) { l.CustomColors = "A=FF\r\nB=FF\r\nC=FF00"; });
    Click(list, 0);
    Click(list, 1);
    EXPECT_EQ(ColorEvent("color", 0xFF), Join(rec.Events));
    Key(list, VK_DOWN);
    Key(list, VK_UP);
    EXPECT_EQ(ColorEvent("color", 0xFF) + " " + ColorEvent("color", 0xFF00) + " " + ColorEvent("color", 0xFF),
              Join(rec.Events));
}

TEST_F(ColorListTest, ClickBelowTheRowsReportsZeroAndDoubleClickLeavesHistoryAlone)
{
    TZOColorListBox& list = Make([](TZOColorListBox& l) {
        l.CustomColors = "A=FF\r\nB=FF00";
        l.History = true;
    });
    Click(list, 0);
    rec.Events.clear();
    // Inside the 250 pixel high list but well below its two rows.
    const LPARAM below = MAKELPARAM(40, 200);
    ClickAt(list, below);
    EXPECT_EQ(-1, list.SelectedRow());
    EXPECT_EQ(ColorEvent("color", 0), Join(rec.Events));
    rec.Events.clear();
    DoubleClickAt(list, below);
    // The click that opens the double click reports no colour, because the click before it had
    // already set the colour to 0. The choice is still reported, with 0.
    EXPECT_EQ("dbl:0 choose:0", Join(rec.Events));
    EXPECT_EQ(2, list.RowCount());
    EXPECT_EQ(0, list.RememberedCount);
}

TEST_F(ColorListTest, DoubleClickChoosesAfterDblClickAndRemembersOnce)
{
    TZOColorListBox& list = Make([](TZOColorListBox& l) { l.History = true; });
    const int navyImage = IndexOfName(StandardColors, StandardColorCount, "Navy");
    DoubleClick(list, "Navy");
    EXPECT_EQ(ColorEvent("color", 0x800000) + " dbl:0 " + ColorEvent("choose", 0x800000), Join(rec.Events));
    // The 47 palette rows and one remembered row, which is put on top.
    ASSERT_EQ(48, list.RowCount());
    EXPECT_EQ("-History Navy", list.RowCaption(0));
    EXPECT_EQ(0x800000u, list.RowColor(0));
    EXPECT_EQ(navyImage, list.RowImage(0)) << "the navy swatch";

    rec.Events.clear();
    DoubleClick(list, "Navy");
    // No colour event this time: Navy is already the current colour, although its palette row has
    // moved down by one.
    EXPECT_EQ("dbl:0 " + ColorEvent("choose", 0x800000), Join(rec.Events));
    EXPECT_EQ(48, list.RowCount()) << "a remembered name is not added again";

    rec.Events.clear();
    DoubleClick(list, "-History Navy");
    EXPECT_EQ("dbl:0 " + ColorEvent("choose", 0x800000), Join(rec.Events));
    EXPECT_EQ(48, list.RowCount());
    // The selected text is the plain name, without the prefix of the remembered row. This also
    // lets a choice from the history be recognised as already remembered.
    EXPECT_EQ("Navy", list.SelectedText);
}

// Past HistorySize the oldest colour goes, row and name together.
TEST_F(ColorListTest, HistoryKeepsTheNewestFiveInStep)
{
    TZOColorListBox& list = Make([](TZOColorListBox& l) { l.History = true; });
    // Seven names for five places, so Navy and Black, the first two, must drop out.
    for (const char* name : {"Navy", "Black", "Maroon", "Green", "Olive", "Teal", "Silver"})
        DoubleClick(list, name);
    ASSERT_EQ(5, list.RememberedCount);
    ASSERT_EQ(47 + 5, list.RowCount());
    ASSERT_TRUE(list.Remembered);
    const std::vector<std::string> oldestFirst{"Maroon", "Green", "Olive", "Teal", "Silver"};
    EXPECT_EQ(oldestFirst, list.Remembered->Items());
    for (int row = 0; row < 5; ++row) {
        // The names are stored with the oldest first but shown with the newest on top, so row 0 is
        // Silver, item 4, and row 4 is Maroon, item 0.
        const std::string& name = oldestFirst[4 - row];
        const int index = IndexOfName(StandardColors, StandardColorCount, name);
        EXPECT_EQ("-History " + name, list.RowCaption(row)) << "row " << row;
        EXPECT_EQ(StandardColors[index].Value, list.RowColor(row)) << name;
        // A remembered row shows the palette's own swatch, so its image index is the position in
        // the palette and not the row.
        EXPECT_EQ(index, list.RowImage(row)) << name;
    }
    EXPECT_EQ("Black", list.RowCaption(5)) << "the palette follows the remembered rows";
}

TEST_F(ColorListTest, HistorySizeZeroOrNegativeKeepsNoRows)
{
    for (int size : {0, -3}) {
        TZOColorListBox& list = Make([&](TZOColorListBox& l) {
            l.History = true;
            l.HistorySize = size;
        });
        // The list of the previous size reported into the same recorder.
        rec.Events.clear();
        DoubleClick(list, "Navy");
        EXPECT_EQ(47, list.RowCount()) << "size " << size;
        EXPECT_EQ(0, list.RememberedCount) << "size " << size;
        // The name list exists even when it may hold nothing, and it must stay empty along with
        // the rows.
        EXPECT_EQ(0, list.Remembered->Count()) << "size " << size;
        EXPECT_EQ(ColorEvent("color", 0x800000) + " dbl:0 " + ColorEvent("choose", 0x800000), Join(rec.Events))
            << "size " << size;
    }
}

// A swatch drawn over red: a see-through mask would let the red show in a
// white swatch.
TEST_F(ColorListTest, SwatchesAreOpaqueInsideABlackFrame)
{
    TZOColorListBox& list = Make();
    SwatchCanvas canvas;
    // Over red, a see-through red swatch would look right, so White and Aqua are the ones that
    // reveal a faulty mask.
    for (const char* name : {"White", "Red", "Aqua"}) {
        const int index = IndexOfName(StandardColors, StandardColorCount, name);
        const std::vector<uint32_t> drawn = canvas.Draw(list.Images(), index, RGB(255, 0, 0), ILD_NORMAL);
        auto at = [&](int x, int y) { return PixelAt(drawn, x, y); };
        EXPECT_EQ(StandardColors[index].Value, at(8, 8)) << name;
        // The pixel just inside the lower left corner shows that the frame is only one pixel wide.
        EXPECT_EQ(StandardColors[index].Value, at(1, 14)) << name;
        EXPECT_EQ(RGB(0, 0, 0), at(0, 0)) << name << " frame";
        EXPECT_EQ(RGB(0, 0, 0), at(15, 8)) << name << " frame";
    }

    // The same check on the real window: the row is scrolled into view first, then the middle of
    // its icon is read from the window's pixels.
    const int white = RowOf(list, "White");
    ListView_EnsureVisible(list.Control->Handle(), white, FALSE);
    RECT icon{};
    ListView_GetItemRect(list.Control->Handle(), white, &icon, LVIR_ICON);
    const zotest::WindowPixels shown(list.Control->Handle());
    EXPECT_EQ(RGB(255, 255, 255), shown.At((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2))
        << "the white row's swatch in the list";
}

// The swatches are added as one strip; each must look exactly as the icon it
// stands for, as stored and as the list draws it (plain, selected, blended).
TEST_F(ColorListTest, SwatchStripMatchesTheIconsPixelForPixel)
{
    std::vector<uint32_t> colors;
    for (int i = 0; i < StandardColorCount; ++i)
        colors.push_back(StandardColors[i].Value);
    // Every seventh name only; with the 218 names of the palette that takes entries 0 to 217, 32
    // colours in all.
    for (int i = 0; i < NamedColorCount; i += 7)
        colors.push_back(NamedColors[i].Value);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // Both lists get the same format, size and background, so a difference can only come from the
    // way the pictures were added.
    auto makeList = [&] {
        HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
        ImageList_SetBkColor(list, background);
        return list;
    };
    HIMAGELIST icons = makeList(), strip = makeList();
    for (uint32_t color : colors) {
        const TColorIcon swatch(color);
        // The image list takes a copy of the icon, so the swatch may go at the end of each pass.
        ASSERT_GE(ImageList_AddIcon(icons, swatch.Icon), 0);
    }
    ASSERT_TRUE(AddSwatches(strip, colors));
    // Equal counts are needed before the lists can be compared index by index.
    ASSERT_EQ(ImageList_GetImageCount(icons), ImageList_GetImageCount(strip));

    SwatchCanvas canvas;
    const UINT flags[] = {ILD_NORMAL, ILD_TRANSPARENT, ILD_SELECTED, ILD_FOCUS, ILD_BLEND50 | ILD_TRANSPARENT};
    for (int i = 0; i < static_cast<int>(colors.size()); ++i)
        for (COLORREF under : {RGB(255, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)})
            for (UINT f : flags)
                ASSERT_EQ(canvas.Draw(icons, i, under, f), canvas.Draw(strip, i, under, f))
                    << "colour " << std::hex << colors[i] << " over " << under << " flags " << f;
    // These two lists belong to the test and not to a control, so it frees them itself.
    ImageList_Destroy(icons);
    ImageList_Destroy(strip);
}

TEST_F(ColorListTest, CreatingAndFreeingLeavesNoHandles)
{
    // One full life of a list box: created with its own colours, double-clicked so that a
    // remembered row exists, read as pixels, and deleted.
    auto round = [&] {
        TZOColorListBox& list = Make([](TZOColorListBox& l) {
            l.CustomColors = "Navy=800000\r\nWhite=FFFFFF\r\nTeal=808000";
            l.History = true;
        });
        DoubleClick(list, "Navy");
        zotest::WindowPixels{list.Control->Handle()};
        delete Children.back();
        // The pointer is removed straight after the delete, so Children never keeps a list that is
        // gone.
        Children.pop_back();
    };
    const zotest::ProbeGrowth growth = zotest::LeakGrowth(round);
    EXPECT_LE(growth.Gdi, 2);
    EXPECT_LE(growth.User, 2);
}

}  // namespace
