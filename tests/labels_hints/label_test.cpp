// Labels and group boxes with real windows: values arriving on a wire,
// clicks, hover highlighting, sizing and alignment, the group box's title.

#include "Fixture.h"
#include "common/PixelReader.h"
#include "windows/zoGroupBox.h"

namespace {

using LabelTest = FormTest;

// Builds real labels and group boxes on a test form, feeds them values and mouse messages, and
// checks what the resulting windows report or paint. Values reach a label through doText, either
// over a bound event point or by a direct call, and the assertions then read the window behind the
// element's Control. Elements are configured before Init. Tests that delete an element themselves
// must also take it off the back of Elements, which would otherwise keep a dangling pointer.
std::string WindowText(HWND wnd)
{
    // Zero-filled, so a window without text yields an empty string. Text beyond 255 characters is
    // cut, as the last slot holds the terminator.
    wchar_t buffer[256] = {};
    GetWindowTextW(wnd, buffer, 256);
    std::string text;
    // Characters outside ASCII become '?', so two different non-ASCII texts of equal length
    // compare equal here.
    for (const wchar_t* p = buffer; *p; ++p)
        text += static_cast<char>(*p < 0x80 ? *p : '?');
    return text;
}

// Answers a fixed text whatever it is asked with.
struct TextSupplier {
    // Overwrites the value it is handed, so an incoming 42 leaves as "supplied".
    void doAnswer(TData& data, uint16_t) { MakeString(data, "supplied"); }
};

// Right and bottom lie one past the last pixel, following the usual RECT convention.
RECT WholeWindow(const zotest::WindowPixels& pixels) { return RECT{0, 0, pixels.Width(), pixels.Height()}; }

TEST_F(LabelTest, DoTextShowsTheIncomingValueUnlessTheTextPointIsWired)
{
    TextSupplier supplier;
    struct Case {
        const char* name;
        bool wired;
        TData value;
        const char* expected;
    };
    TData integer, text, empty;
    MakeInteger(integer, 42);
    MakeString(text, "abc");
    MakeString(empty, "");
    const Case cases[] = {
        {"integer, unwired", false, integer, "42"},
        {"text, unwired", false, text, "abc"},
        {"empty, unwired", false, empty, ""},
        {"integer, wired supplier", true, integer, "supplied"},
    };
    // One label serves every case, so each text must replace the one before: the empty value has
    // to clear the "abc" left by the previous case.
    TZOLabel* label = AddLabel(10, 10, 150, 20);
    TEventPoint wire = BindPoint(0, Bind<&TZOLabel::doText>(label));
    for (const Case& c : cases) {
        // An empty event point unwires Text again, which leaves the incoming value as the text to
        // show.
        label->Text = c.wired ? BindPoint(0, Bind<&TextSupplier::doAnswer>(&supplier)) : TEventPoint{};
        SendEventCopy(wire, c.value);
        EXPECT_EQ(WindowText(label->Control->Handle()), c.expected) << c.name;
    }
}

TEST_F(LabelTest, ClickFiresTheTextOrNoValue)
{
    for (const bool sendsText : {true, false}) {
        Recorder recorder;
        TZOLabel* label = AddLabel(10, 10, 150, 20, [&](TZOLabel& l) {
            l.Caption = "Click me";
            l.ClickSendsText = sendsText;
            l.onClick = recorder.Point("click");
        });
        const HWND wnd = label->Control->Handle();
        // SendMessageW returns only after the window has handled the message, so the click is
        // complete before Events is read, and the real cursor plays no part.
        SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(3, 3));
        SendMessageW(wnd, WM_LBUTTONUP, 0, ClientPoint(3, 3));
        const std::vector<std::string> expected{sendsText ? "click:Click me" : "click:-"};
        EXPECT_EQ(recorder.Events, expected) << "ClickSendsText " << sendsText;
    }
}

// Both mouse events are wired in every case, yet they are expected only when a hover colour or
// underline is set. In the last row the font starts out underlined, and the underline is expected
// to be gone after leaving.
TEST_F(LabelTest, HoverHighlightIsHookedOnlyWhenAskedFor)
{
    const uint32_t red = 0x0000FF;
    struct Case {
        const char* name;
        uint32_t hoverColor;
        bool hoverUnderline;
        uint8_t fontStyle;
        bool hooked;
        uint32_t insideColor;
        uint8_t insideStyle, afterStyle;
    } cases[] = {
        {"nothing asked", 0, false, 0, false, 0, 0, 0},
        {"hover colour", red, false, 0, true, red, 0, 0},
        {"underline on a plain font", 0, true, 0, true, 0, zo::fsUnderline, 0},
        {"underline on an underlined font", 0, true, zo::fsUnderline, true, 0, zo::fsUnderline, 0},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        TZOLabel* label = AddLabel(10, 10, 150, 20, [&](TZOLabel& l) {
            l.Caption = "Hover";
            l.HoverColor = c.hoverColor;
            l.HoverUnderline = c.hoverUnderline;
            l.Font.Style = c.fontStyle;
            l.onMouseEnter = recorder.Point("enter");
            l.onMouseLeave = recorder.Point("leave");
        });
        const HWND wnd = label->Control->Handle();
        SendMouseMove(wnd);
        // Taken by value while the pointer is inside, so the leave message that follows cannot
        // alter it.
        const zo::FontDesc inside = label->Control->GetFont();
        SendMouseLeave(wnd);
        const zo::FontDesc after = label->Control->GetFont();
        const std::vector<std::string> events =
            c.hooked ? std::vector<std::string>{"enter:-", "leave:-"} : std::vector<std::string>{};
        EXPECT_EQ(recorder.Events, events) << c.name;
        EXPECT_EQ(inside.Color, c.insideColor) << c.name;
        // The mask leaves only the underline bit, so other style bits do not affect the
        // comparison.
        EXPECT_EQ(inside.Style & zo::fsUnderline, c.insideStyle) << c.name;
        EXPECT_EQ(after.Color, 0u) << c.name;
        EXPECT_EQ(after.Style & zo::fsUnderline, c.afterStyle) << c.name;
    }
}

TEST_F(LabelTest, HoverColourIsDrawn)
{
    TZOLabel* label = AddLabel(10, 10, 150, 20, [](TZOLabel& l) {
        l.Caption = "Hover";
        // Red sits in the low byte, so 0x0000FF is the same colour as RGB(255, 0, 0) counted
        // below.
        l.HoverColor = 0x0000FF;
    });
    const HWND wnd = label->Control->Handle();
    SendMouseMove(wnd);
    zotest::WindowPixels inside(wnd);
    EXPECT_GT(inside.Count(WholeWindow(inside), RGB(255, 0, 0)), 0);
    SendMouseLeave(wnd);
    zotest::WindowPixels after(wnd);
    EXPECT_EQ(after.Count(WholeWindow(after), RGB(255, 0, 0)), 0);
    // Finding black pixels proves the text is still there; a blank window would also have passed
    // the check for no red.
    EXPECT_GT(after.Count(WholeWindow(after), RGB(0, 0, 0)), 0);
}

TEST_F(LabelTest, AutoSizeFitsTheWindowToEveryNewText)
{
    TZOLabel* label = new TZOLabel(Form->Control);
    Elements.push_back(label);
    label->Left = 10;
    label->Top = 10;
    label->Width = 300;
    label->Height = 40;
    label->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, 0);
    label->Caption = "Short";
    // Switched on before Init, so the first size is already fitted: the checks want less than 100
    // of the 300 wide and less than 40 high.
    label->SetAutoSize(true);
    label->Init();
    const int shortWidth = label->Control->Width();
    EXPECT_LT(shortWidth, 100);
    EXPECT_LT(label->Control->Height(), 40);

    TData value;
    MakeString(value, "A considerably longer text");
    label->doText(value, 0);
    EXPECT_GT(label->Control->Width(), shortWidth);

    label->SetAutoSize(false);
    label->doText(value, 0);
    MakeString(value, "x");
    // The long text goes in first, then "x". With sizing still on, "x" would make the window
    // narrower than "Short" did and the check would fail.
    label->doText(value, 0);
    EXPECT_GT(label->Control->Width(), shortWidth) << "resized with automatic sizing off";
}

// Told by the gaps beside the text: 0 hugs the left edge, 1 the right edge, and 2 leaves gaps that
// differ by at most 2 pixels.
TEST_F(LabelTest, AlignmentPlacesTheTextInTheWindow)
{
    for (int alignment : {0, 1, 2}) {
        TZOLabel* label = AddLabel(10, 10, 200, 20);
        label->SetAlignment(alignment);
        TData value;
        MakeString(value, "Text");
        label->doText(value, 0);
        const HWND wnd = label->Control->Handle();
        zotest::WindowPixels pixels(wnd);
        // The middle of the bottom row serves as the background sample, so the text must not reach
        // that pixel.
        const COLORREF background = pixels.At(pixels.Width() / 2, pixels.Height() - 1);
        const RECT ink = InkBox([&](int x, int y) { return pixels.At(x, y); }, WholeWindow(pixels), background);
        // Without ink the gaps would mean nothing, so the test stops here.
        ASSERT_LT(ink.left, ink.right) << alignment;
        const int leftGap = ink.left, rightGap = pixels.Width() - ink.right;
        switch (alignment) {
        case 0: EXPECT_LE(leftGap, 2); break;
        case 1: EXPECT_LE(rightGap, 2); break;
        default: EXPECT_LE(std::abs(leftGap - rightGap), 2) << leftGap << " / " << rightGap; break;
        }
        // A static control reports clicks to its parent only with SS_NOTIFY, so a change of
        // alignment has to leave that style bit in place.
        EXPECT_NE(GetWindowLongW(wnd, GWL_STYLE) & SS_NOTIFY, 0) << "clicks must still be reported";
        delete label;
        Elements.pop_back();
    }
}

class GroupBoxTest : public FormTest {
public:
    // Sets the position, font and caption first, then calls Init, and registers the box last so
    // that it is at the back of Elements when the test pops it.
    TZOGroupBox* AddGroupBox(const std::string& caption, uint32_t fontColor)
    {
        auto* box = new TZOGroupBox(Form->Control);
        box->AnchorLeft = box->AnchorTop = 1;
        box->Left = 10;
        box->Top = 10;
        box->Width = 200;
        box->Height = 100;
        box->Font = MakeFontRec("MS Sans Serif", 8, 0, 1, fontColor);
        box->Caption = caption;
        box->Init();
        Elements.push_back(box);
        return box;
    }
};

TEST_F(GroupBoxTest, TitleUsesTheFontColourAndAnEmptyCaptionLeavesTheFrameUntitled)
{
    struct Case {
        const char* caption;
        uint32_t fontColor;
    } cases[] = {{"Рамка", 0x0000FF}, {"Рамка", 0x00FF00}, {"", 0x0000FF}};
    for (const Case& c : cases) {
        TZOGroupBox* box = AddGroupBox(c.caption, c.fontColor);
        const HWND wnd = box->Control->Handle();
        // The expected length is the caption's byte count, so the title must hold as many UTF-16
        // units as the caption has bytes.
        EXPECT_EQ(GetWindowTextLengthW(wnd), static_cast<int>(std::string(c.caption).size()));
        // WS_CLIPCHILDREN keeps the box from painting over the controls inside it.
        EXPECT_NE(GetWindowLongW(wnd, GWL_STYLE) & WS_CLIPCHILDREN, 0);
        zotest::WindowPixels pixels(wnd);
        // Only the top 16 rows are counted, the strip where the title is looked for.
        const RECT titleBand{0, 0, pixels.Width(), 16};
        const int inFontColour = pixels.Count(titleBand, zo::ResolveColor(c.fontColor));
        if (*c.caption)
            EXPECT_GT(inFontColour, 10) << c.caption << " not drawn in its font colour";
        else
            EXPECT_EQ(inFontColour, 0) << "an empty caption shows a title";
        delete box;
        Elements.pop_back();
    }
}

}  // namespace
