// Creating and freeing a form with its controls leaves no GDI or USER handle
// behind: the handle probes stay where the first cycle left them.

#include "WinFixture.h"
#include "common/HandleProbe.h"

#include <algorithm>

namespace {

// Wine reuses freed GDI slots last-freed-first, so one probe brush lands on
// whichever slot went last. Taking many brushes at once drains the free list
// and reaches fresh slots: the highest index then grows with the number of
// live handles only.
int GdiHighWater()
{
    std::vector<HBRUSH> brushes(1024);
    int high = 0;
    for (auto& brush : brushes) {
        brush = CreateSolidBrush(RGB(1, 2, 3));
        high = std::max(high, static_cast<int>(reinterpret_cast<UINT_PTR>(brush) & 0xFFFF));
    }
    for (auto it = brushes.rbegin(); it != brushes.rend(); ++it)
        DeleteObject(*it);
    return high;
}

// A secondary form with four children: built, resized, closed and freed.
void FormCycle(PControl owner)
{
    auto* form = new TZOMainForm(owner);
    FormTest::SetupForm(*form, 10, 10, 300, 200);
    form->AlphaBlend = 200;
    form->Init();
    std::vector<TZOWin*> children;
    for (int i = 0; i < 4; ++i) {
        auto* child = new TestWin(form->Control);
        child->Left = 10 + 40 * i;
        child->Width = child->Height = 30;
        child->Font = MakeFontRec("Tahoma", static_cast<uint8_t>(8 + i), static_cast<uint8_t>(i), 1, 0);
        child->Ctl3D = static_cast<uint8_t>(i % 3);
        child->AnchorRight = static_cast<uint8_t>(i % 2);
        child->Init();
        children.push_back(child);
    }
    form->Control->SetSize(320, 220);
    SendMessageW(form->Control->Handle(), WM_CLOSE, 0, 0);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        delete *it;
    FormTest::FreeForm(form);
}

using WinLeakTest = FormTest;

TEST_F(WinLeakTest, ThousandFormsLeaveTheProbesFlat)
{
    FormCycle(Form->Control);
    const int gdi = GdiHighWater();
    const int user = zotest::UserProbe();
    for (int i = 0; i < 1000; ++i)
        FormCycle(Form->Control);
    EXPECT_LE(GdiHighWater() - gdi, 5);
    EXPECT_LE(zotest::UserProbe() - user, 5);
}

}  // namespace
