// The RotoKnob plug-in's popup layout: the single line at the top edge, the
// body indented under the title, the height from the number of lines.

#include "HintFixture.h"
#include "common/PixelReader.h"

namespace {

using RotoKnobHintTest = HintTest;

// Checks where the ink of a shown popup lands by comparing its pixels with the same text drawn
// separately and shifted by the expected offset. LineHeight measures the bold hint font, so the
// expected multi-line height follows the installed font instead of a fixed number. Both tests
// create a hinted label, show its hint and read the window back.
int LineHeight()
{
    zo::DibBitmap bitmap(10, 10, 24);
    zo::FontDesc font;
    font.Name = "Tahoma";
    font.Height = PointsToFontHeight(8);
    font.Style = zo::fsBold;
    font.CharSet = 1;
    bitmap.GetCanvas().SetFont(font);
    return bitmap.GetCanvas().TextHeight("Ay");
}

TEST_F(RotoKnobHintTest, OneLineHintStartsAtTheTopEdge)
{
    TZOLabel* label = HintedLabel(20, 30, 120, 20, kLatchHint);
    ShowHintOf(*label);
    ASSERT_TRUE(HintShown());
    zotest::WindowPixels pixels(HintWindow);
    EXPECT_EQ(pixels.Height(), 2 * 8 + 3);
    // The area leaves out the one-pixel frame, whose colour would otherwise count as ink.
    const RECT ink = InkBox([&](int x, int y) { return pixels.At(x, y); },
                            RECT{1, 1, pixels.Width() - 1, pixels.Height() - 1}, InfoBk());
    const RECT expected = Offset(ReferenceInk(kLatchHint, false), 5, 0);
    EXPECT_TRUE(EqualRect(&ink, &expected)) << RectText(ink) << " expected " << RectText(expected);
}

TEST_F(RotoKnobHintTest, MultiLineHintIndentsTitleAndBodyAndFitsThemWhole)
{
    TZOLabel* label = HintedLabel(20, 30, 120, 20, kTestHint);
    ShowHintOf(*label);
    ASSERT_TRUE(HintShown());
    zotest::WindowPixels pixels(HintWindow);
    auto at = [&](int x, int y) { return pixels.At(x, y); };
    const int w = pixels.Width(), h = pixels.Height();
    // The text has three lines, yet the height is four line heights plus 3.
    EXPECT_EQ(h, 4 * LineHeight() + 3);
    const RECT title = InkBox(at, RECT{1, 1, w - 1, 27}, InfoBk());
    const RECT expectedTitle = Offset(ReferenceInk("Тест:", true), 8 + 3, 5);
    EXPECT_TRUE(EqualRect(&title, &expectedTitle)) << RectText(title) << " expected " << RectText(expectedTitle);
    // The body begins at row 27, which is 3 * 8 + 3, so the title's area above stops at row 26.
    const RECT body = InkBox(at, RECT{1, 27, w - 1, h - 1}, InfoBk());
    const RECT expectedBody = Offset(ReferenceInk("Нажать\r\nОтжать", false), 8 + 3, 3 * 8 + 3);
    EXPECT_TRUE(EqualRect(&body, &expectedBody)) << RectText(body) << " expected " << RectText(expectedBody);
}

}  // namespace
