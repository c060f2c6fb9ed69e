// Hints of a control at every edge and corner of the screen: the popup comes
// up, lies wholly on the screen and shows its text, and the control stops
// repainting.

#include "degenerate/Degenerate.h"

#include "common/PixelReader.h"
#include "labels_hints/HintFixture.h"

#include <gtest/gtest.h>

namespace {

using degenerate::PaintCounter;

struct EdgeCase {
    const char* name;
    int x, y;  // -1: against the left or top edge, 1: the right or bottom one, 0: in the middle
};

TEST_F(HintTest, HintAtEveryScreenEdgeStaysOnTheScreen)
{
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const EdgeCase cases[] = {
        {"left", -1, 0},       {"right", 1, 0},       {"top", 0, -1},         {"bottom", 0, 1},
        {"top left", -1, -1},  {"top right", 1, -1},  {"bottom left", -1, 1}, {"bottom right", 1, 1},
    };
    TZOLabel* label = HintedLabel(0, 0, 60, 16, kTestHint);
    RECT form, start;
    GetWindowRect(Form->Control->Handle(), &form);
    GetWindowRect(label->Control->Handle(), &start);
    const int w = start.right - start.left, h = start.bottom - start.top;
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The label's screen rectangle flush with the edges named.
        const int left = c.x < 0 ? 0 : c.x > 0 ? sw - w : sw / 2;
        const int top = c.y < 0 ? 0 : c.y > 0 ? sh - h : sh / 2;
        Form->Control->SetPosition(left - (start.left - form.left), top - (start.top - form.top));
        ShowHintOf(*label);
        ASSERT_TRUE(HintShown());
        const RECT hint = HintBounds();
        EXPECT_GE(hint.left, 0);
        EXPECT_GE(hint.top, 0);
        EXPECT_LE(hint.right, sw);
        EXPECT_LE(hint.bottom, sh);
        RECT control;
        GetWindowRect(label->Control->Handle(), &control);
        RECT overlap;
        EXPECT_FALSE(IntersectRect(&overlap, &hint, &control)) << "the hint leaves its control visible";

        zotest::WindowPixels px(HintWindow);
        const int text = px.Width() * px.Height() - px.Count(RECT{0, 0, px.Width(), px.Height()}, InfoBk());
        EXPECT_GT(text, 50) << "frame and text on the info background";

        PaintCounter paints(label->Control->Handle());
        EXPECT_LE(paints.PaintsInASecond(), 2);
        SendMouseLeave(label->Control->Handle());
    }
}

}  // namespace
