// The GDI+ splitter bar created by an aligned element: its grip pixels and
// dragging against the neighbours' minimum sizes.

#include "Fixture.h"
#include "common/PixelReader.h"
#include "windows/zoWinGDIPSplitter.h"

namespace {

// Checks the splitter bar that an aligned element brings along, first by its painted grip, then by
// dragging it with mouse messages, and last by calling the size calculation directly. The window
// tests share a 300 x 200 panel on which one element takes an edge and a second fills the rest,
// with an 8 pixel bar between them. The element with the splitter is added first, then the one
// that fills.
const COLORREF kGrip = RGB(255, 0, 0);
const uint32_t kGripColor = 0x0000FF;
const uint32_t kWhite = 0xFFFFFF;

class SplitterTest : public FormTest {
public:
    // The base goes first because the panel is created as a child of its form.
    void SetUp() override
    {
        FormTest::SetUp();
        Panel = zo::Control::NewCustom(Form->Control);
        Panel->SetBounds(0, 0, 300, 200);
    }

    // The elements were given the panel as a raw parent pointer, so it is released only after the
    // base teardown has run.
    void TearDown() override
    {
        FormTest::TearDown();
        Panel.reset();
    }

    // An element on the panel with the given alignment and splitter.
    TZOLabel* AddAligned(uint8_t align, int size, bool splitter, uint8_t style = 1)
    {
        auto* label = new TZOLabel(Panel.get());
        // One size sets both dimensions, but only the one across the docked edge shows: alignment
        // 1 with 100 gives a pane 100 wide and 200 high.
        label->Width = size;
        label->Height = size;
        label->Align = align;
        label->Caption = "Pane";
        if (splitter) {
            label->SplitterOn = 1;
            label->SplitterStyle = style;
            label->SplitterSize = 8;
            label->SplitterColor1 = kWhite;
            label->SplitterColor2 = kWhite;
            label->SplitterGripColor = kGripColor;
            label->SplitterMinPrev = 50;
            label->SplitterMinNext = 80;
        }
        label->Init();
        Elements.push_back(label);
        return label;
    }

    // Only for elements added with a splitter, as the chain of pointers is followed unchecked.
    static HWND BarOf(TZOLabel* element) { return element->Splitter->Bar->Bar().Handle(); }

    std::unique_ptr<zo::Control> Panel;
};

TEST_F(SplitterTest, DotGripOnAVerticalBarHasACentreDotAndSixPairsSixPixelsApart)
{
    TZOLabel* pane = AddAligned(1, 100, true, 1);
    AddAligned(5, 0, false);
    const HWND bar = BarOf(pane);
    zotest::WindowPixels pixels(bar);
    ASSERT_EQ(pixels.Width(), 8);
    ASSERT_EQ(pixels.Height(), 200);
    // Dot k spans rows 98 - 6k .. 102 - 6k (and mirrored below); x from 1.6 to 5.6.
    for (int k = -7; k <= 7; ++k) {
        // Dots 6 above and below the centre lie at rows 64 and 136. Rows 58 and 142, where a
        // seventh would be, must stay bare.
        const int centre = 100 + 6 * k;
        const bool drawn = k >= -6 && k <= 6;
        EXPECT_EQ(pixels.At(3, centre) == kGrip, drawn) << "dot " << k;
        EXPECT_EQ(pixels.At(4, centre) == kGrip, drawn) << "dot " << k;
        // Row 97 falls between the dot ending at 96 and the one starting at 98.
        EXPECT_NE(pixels.At(3, centre - 3), kGrip) << "no gap above dot " << k;
    }
    EXPECT_EQ(pixels.At(0, 100), zo::ResolveColor(kWhite)) << "outside the dot";
    EXPECT_EQ(pixels.At(7, 100), zo::ResolveColor(kWhite)) << "outside the dot";
}

TEST_F(SplitterTest, LineGripOnAHorizontalBarIsAQuarterOfItsLengthAndCentred)
{
    TZOLabel* pane = AddAligned(2, 60, true, 0);
    AddAligned(5, 0, false);
    zotest::WindowPixels pixels(BarOf(pane));
    ASSERT_EQ(pixels.Width(), 300);
    ASSERT_EQ(pixels.Height(), 8);
    // From (112.5, 3.6) to (187.5, 3.6), pen 3.6 wide with round caps.
    const int y = 3;
    // The caps add 1.8 at each end, so the line reaches from about 110.7 to 189.3: 114 and 186 are
    // inside, 105 and 195 outside.
    for (int x : {114, 150, 186})
        EXPECT_EQ(pixels.At(x, y), kGrip) << "x " << x;
    for (int x : {105, 195, 30, 270})
        EXPECT_NE(pixels.At(x, y), kGrip) << "x " << x;
}

TEST_F(SplitterTest, DraggingStopsAtTheMinimumSizesOfBothNeighbours)
{
    TZOLabel* prev = AddAligned(1, 100, true);
    TZOLabel* next = AddAligned(5, 0, false);
    const HWND bar = BarOf(prev);
    ASSERT_EQ(next->Control->Width(), 300 - 100 - 8);

    RECT start;
    GetWindowRect(bar, &start);
    // Kept in screen coordinates, which stay fixed while the bar moves.
    const int grabX = start.left + 4, grabY = start.top + 100;
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(4, 100));
    // The bar moves while it is dragged: each move is given relative to where it is now.
    auto dragTo = [&](int screenX) {
        RECT now;
        GetWindowRect(bar, &now);
        SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(screenX - now.left, grabY - now.top));
    };
    // Each dx counts from the first grab point, not from the previous step. The two widths always
    // add up to 292, and far right stops at 292 - 80 = 212.
    struct Step {
        const char* name;
        int dx;
        int prevWidth, nextWidth;
    } steps[] = {
        {"a little to the right", 30, 130, 162},
        {"far left", -500, 50, 242},
        {"far right", 500, 212, 80},
        {"back to the middle", -10, 90, 202},
    };
    for (const Step& s : steps) {
        dragTo(grabX + s.dx);
        EXPECT_EQ(prev->Control->Width(), s.prevWidth) << s.name;
        EXPECT_EQ(next->Control->Width(), s.nextWidth) << s.name;
    }
    SendMessageW(bar, WM_LBUTTONUP, 0, ClientPoint(4, 100));
    // The message still carries MK_LBUTTON, so the bar itself must know the drag is over;
    // otherwise the width would become 200.
    dragTo(grabX + 100);
    EXPECT_EQ(prev->Control->Width(), 90) << "moved after the button was released";
}

TEST(SplitterModel, DraggedSizeKeepsBothMinimums)
{
    struct Case {
        zo::Align align;
        // The size may grow to prev + room - 80, here 212, and shrink to 50. Right and Bottom
        // count the delta backwards, so 30 gives 70. In the last case the upper limit is 100 + 10
        // - 80 = 30, and the minimum of 50 wins.
        int prev, room, delta, expected;
    } cases[] = {
        {zo::Align::Left, 100, 192, 30, 130},
        {zo::Align::Left, 100, 192, -80, 50},
        {zo::Align::Left, 100, 192, 400, 212},
        {zo::Align::Right, 100, 192, 30, 70},
        {zo::Align::Bottom, 100, 192, -400, 212},
        // Too little room for both: the previous control keeps its minimum.
        {zo::Align::Top, 100, 10, 0, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zo::Splitter::DraggedSize(c.align, c.prev, c.room, c.delta, 50, 80), c.expected)
            << static_cast<int>(c.align) << " " << c.delta;
}

}  // namespace
