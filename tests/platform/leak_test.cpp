#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include "common/HandleProbe.h"
#include "common/PixelReader.h"
#include "common/Pump.h"
#include "platform/Canvas.h"
#include "platform/Control.h"
#include "platform/DibBitmap.h"
#include "platform/Timer.h"

using namespace zo;

namespace {

// One form with a child of every kind, fonts, colours, a painted custom
// control, canvases and bitmaps, printed and freed. It stays hidden: showing
// a top-level window costs an X11 window each time and proves nothing more.
void FormCycle() {
    auto form = Control::NewForm(nullptr, "Leak");
    form->SetBounds(0, 0, 200, 150);
    FontDesc font;
    font.Name = "MS Sans Serif";
    font.Height = -11;
    form->SetFont(font);
    auto label = Control::NewStatic(form.get(), "Тест", SS_NOTIFY);
    label->SetColor(0x00F0CAA6);
    auto button = Control::NewButton(form.get(), "OK");
    auto group = Control::NewGroupBox(form.get(), "Группа");
    group->SetBounds(0, 40, 100, 60);
    auto key = Control::NewStatic(group.get(), "", SS_NOTIFY);
    auto list = Control::NewListView(form.get());
    list->SetColor(0xFF000005);
    auto custom = Control::NewCustom(form.get());
    custom->SetBounds(100, 0, 50, 50);
    custom->SetCursor(32649);
    DibBitmap face(50, 50, 24);
    custom->OnPaint = [&](Control& c, HDC dc) {
        Canvas& cv = c.GetCanvas();
        cv.SetBrush(0xFF00000F);
        cv.SetPen(0x000000FF, 2);
        cv.Ellipse(0, 0, 40, 40);
        face.GetCanvas().SetFont(c.GetFont());
        face.GetCanvas().TextOut(1, 1, "A");
        face.Draw(dc, 0, 0);
    };
    custom->GetCanvas().Pie(0, 0, 10, 10, 0, 0, 10, 10);  // a client DC outside paints
    zotest::PumpPending();
    zotest::WindowPixels px(form->Handle());
    DibBitmap big(64, 64, 32);
    big.GetCanvas().SetFont(font);
    big.GetCanvas().TextOut(0, 0, "Шрифт");
    Region rgn(CreateEllipticRgn(0, 0, 50, 50));
    SetWindowRgn(key->Handle(), rgn.Release(), TRUE);
    Timer timer(100, true);
}

}  // namespace

TEST(Leaks, FormsWithControlsAndCanvasesFreeEverything) {
    const zotest::ProbeGrowth growth = zotest::LeakGrowth(FormCycle, 1000);
    EXPECT_LE(growth.Gdi, 5) << "GDI handles leaked";
    EXPECT_LE(growth.User, 5) << "USER handles leaked";
}
