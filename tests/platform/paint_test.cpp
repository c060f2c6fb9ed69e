/*
 * Checks drawing by reading pixels back and comparing chosen points with the colours expected
 * there. Windows are captured through the pixel reader, PrintWindow or a control's own Paint,
 * while the canvas tests draw straight into a DibBitmap. Colours are passed as 0x00BBGGRR, but
 * scan lines hold blue, green, red, so red sits at offset 2 of a pixel. Drawing is flushed before
 * scan lines are read, because GDI may still hold it in its batch.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include "common/PixelReader.h"
#include "platform/Canvas.h"
#include "platform/DibBitmap.h"
#include "platform/FormFixture.h"

using namespace zo;

TEST_F(FormTest, BackgroundColoursResolveSystemColours) {
    auto plain = Control::NewCustom(form.get());
    plain->SetBounds(0, 0, 40, 40);
    plain->SetColor(0x00336699);
    auto label = Control::NewStatic(form.get(), "x");
    label->SetBounds(50, 0, 40, 40);
    label->SetColor(0x0000FF00);
    // The form turns to the highlight colour further down, yet this child is expected in button
    // face: a later change of the parent's colour must not reach it.
    auto inherits = Control::NewCustom(form.get());  // takes the parent's colour
    inherits->SetBounds(100, 0, 40, 40);
    auto see = Control::NewCustom(form.get());
    see->SetBounds(150, 0, 40, 40);
    see->SetColor(0x000000FF);
    see->SetTransparent(true);  // paints no background of its own
    form->SetColor(0xFF00000D);
    zotest::WindowPixels px(form->Handle());
    EXPECT_EQ(0x00336699u, px.At(20, 20));
    EXPECT_EQ(0x0000FF00u, px.At(85, 35));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), px.At(120, 20));
    EXPECT_NE(0x000000FFu, px.At(170, 20));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), px.At(250, 100));
}

TEST_F(FormTest, OnePaintEntryForPaintAndPrint) {
    auto c = Control::NewCustom(form.get());
    c->SetBounds(10, 10, 60, 40);
    int paints = 0;
    c->OnPaint = [&](Control& self, HDC dc) {
        ++paints;
        Canvas& cv = self.GetCanvas();
        // During the hook the control's canvas is bound to the DC being painted, be it a window, a
        // print or a bitmap.
        EXPECT_EQ(dc, cv.Handle());
        // With a null pen GDI leaves out one more pixel at the right and bottom, so 31 by 41 fills
        // x 0 to 29 and y 0 to 39, the left half of the control.
        cv.SetPen(0x00FF0000, 1, PS_NULL);
        cv.SetBrush(0x000000FF);
        cv.Rectangle(0, 0, 31, 41);
    };
    zotest::WindowPixels px(form->Handle());  // WM_PRINTCLIENT
    EXPECT_EQ(1, paints);
    // The control sits at (10, 10), so this is its own pixel (5, 5); the next sample is (45, 5),
    // past the filled half.
    EXPECT_EQ(0x000000FFu, px.At(15, 15));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), px.At(55, 15));  // erased with its colour

    c->Invalidate();
    c->Update();  // WM_PAINT
    EXPECT_EQ(2, paints);

    DibBitmap bmp(60, 40, 32);
    bmp.Fill(0x00FFFFFF);
    c->Paint(bmp.DC());
    bmp.Flush();
    EXPECT_EQ(3, paints);
    const uint8_t* row = bmp.ScanLine(5);
    EXPECT_EQ(255, row[4 * 5 + 2]);  // red channel inside the rectangle
    EXPECT_EQ(0, row[4 * 5 + 1]);
    // Green tells white from the red fill, as red is 255 in both. Paint must leave pixels the hook
    // does not touch as they were.
    EXPECT_EQ(255, row[4 * 40 + 1]);  // white outside
}

TEST_F(FormTest, SystemControlsPaintThroughTheirOwnProcedureWithoutAHook) {
    auto button = Control::NewButton(form.get(), "OK");
    button->SetBounds(0, 0, 80, 30);
    DibBitmap bmp(80, 30, 24);
    bmp.Fill(0x00FF00FF);
    button->Paint(bmp.DC());
    bmp.Flush();
    const uint8_t* row = bmp.ScanLine(15);
    EXPECT_FALSE(row[3 * 40] == 0xFF && row[3 * 40 + 1] == 0x00 && row[3 * 40 + 2] == 0xFF)
        << "the button did not paint";
}

TEST(DibBitmap, GeometryScanLinesAndResize) {
    DibBitmap b(10, 5, 24);
    EXPECT_EQ(32, b.Stride());  // 30 bytes rounded up to a DWORD
    EXPECT_EQ(nullptr, b.ScanLine(-1));
    EXPECT_EQ(nullptr, b.ScanLine(5));
    EXPECT_EQ(b.ScanLine(0) + 4 * 32, b.ScanLine(4));  // top-down rows
    b.Fill(0x00FF0000);  // blue
    b.Flush();
    EXPECT_EQ(0xFF, b.ScanLine(4)[27]);
    EXPECT_EQ(0x00, b.ScanLine(4)[29]);
    b.ScanLine(0)[2] = 0x7F;  // red of pixel (0, 0)
    // The stride goes from 32 to 60 bytes, so kept rows move to new offsets: row 2 from byte 64 to
    // byte 120. Columns 10 to 19 are new, and rows 3 and 4 are dropped.
    EXPECT_TRUE(b.Resize(20, 3));
    EXPECT_EQ(20, b.Width());
    EXPECT_EQ(60, b.Stride());
    EXPECT_EQ(0x7F, b.ScanLine(0)[2]) << "resize lost the picture";
    EXPECT_EQ(0xFF, b.ScanLine(2)[0]);
    EXPECT_EQ(0x00, b.ScanLine(2)[3 * 15]) << "new area is not black";
    // A zero width counts as success and leaves an empty bitmap without a DC, which a later
    // SetSize makes usable again.
    EXPECT_TRUE(b.SetSize(0, 3, 32));
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(nullptr, b.DC());
    b.Fill(0);  // harmless on an empty bitmap
    EXPECT_TRUE(b.SetSize(4, 4, 32));
    EXPECT_EQ(16, b.Stride());
}

TEST(Canvas, DrawsWithItsPenBrushAndFontAndPutsTheDcBack) {
    DibBitmap b(100, 40, 24);
    b.Fill(0x00FFFFFF);
    HDC dc = b.DC();
    HGDIOBJ pen0 = GetCurrentObject(dc, OBJ_PEN), brush0 = GetCurrentObject(dc, OBJ_BRUSH),
            font0 = GetCurrentObject(dc, OBJ_FONT);
    {
        // The block ends the canvas before the DC is checked: its pen, brush and font must be the
        // ones found at the start.
        Canvas cv(dc);
        cv.SetPen(0x000000FF, 3);
        cv.MoveTo(0, 10);
        cv.LineTo(100, 10);
        FontDesc f;
        f.Name = "Tahoma";
        f.Height = -16;
        f.Color = 0x00FF0000;
        cv.SetFont(f);
        cv.SetTextTransparent(true);
        SIZE ext = cv.TextExtent("Тест");
        EXPECT_GT(ext.cx, 10);
        EXPECT_GT(ext.cy, 10);
        cv.TextOut(2, 20, "Тест");
        RECT r{0, 0, 100, 0};
        EXPECT_EQ(ext.cy, cv.DrawText("Тест", r, DT_CALCRECT));
        f.Style = fsBold;
        cv.SetFont(f);  // the old font is replaced while selected
        EXPECT_GE(cv.TextWidth("Тест"), ext.cx);
    }
    EXPECT_EQ(pen0, GetCurrentObject(dc, OBJ_PEN));
    EXPECT_EQ(brush0, GetCurrentObject(dc, OBJ_BRUSH));
    EXPECT_EQ(font0, GetCurrentObject(dc, OBJ_FONT));
    b.Flush();
    for (int y = 9; y <= 11; ++y) EXPECT_EQ(0xFF, b.ScanLine(y)[3 * 50 + 2]) << "pen row " << y;
    EXPECT_EQ(0xFF, b.ScanLine(13)[3 * 50 + 1]);
    int blue = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint8_t* p = b.ScanLine(y) + 3 * x;
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++blue;
        }
    EXPECT_GT(blue, 10) << "no text in the font colour";
}

TEST(Canvas, SelectGuardRestoresWhatWasSelected) {
    DibBitmap b(4, 4, 24);
    HGDIOBJ before = GetCurrentObject(b.DC(), OBJ_BRUSH);
    // Declared before the guard, so the brush is deselected before it is deleted; GDI does not
    // delete a brush still selected in a DC.
    Brush red(CreateSolidBrush(RGB(255, 0, 0)));
    {
        SelectGuard guard(b.DC(), red);
        EXPECT_EQ(red.Handle(), GetCurrentObject(b.DC(), OBJ_BRUSH));
    }
    EXPECT_EQ(before, GetCurrentObject(b.DC(), OBJ_BRUSH));
}

// The preview plug-in prints a whole borderless form with PrintWindow: the
// children's paint hooks must land in the same picture.
TEST_F(FormTest, PrintWindowBringsTheChildrenAlong) {
    // Without a border, window and client origin coincide, so child positions are also positions
    // in the printed bitmap.
    form->SetStyle(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    form->SetBounds(100, 100, 80, 60);
    auto c = Control::NewCustom(form.get());
    c->SetBounds(10, 10, 30, 20);
    c->OnPaint = [](Control& self, HDC) {
        Canvas& cv = self.GetCanvas();
        RECT r = self.ClientRect();
        cv.FillRect(r, 0x000000FF);
    };
    auto group = Control::NewGroupBox(form.get(), "");
    group->SetBounds(40, 30, 40, 30);
    auto inner = Control::NewCustom(group.get());  // a grandchild under a system control
    inner->SetBounds(10, 10, 10, 10);
    inner->OnPaint = [](Control& self, HDC) { self.GetCanvas().FillRect(self.ClientRect(), 0x00FF0000); };
    DibBitmap bmp(80, 60, 32);
    bmp.Fill(0x00000000);
    PrintWindow(form->Handle(), bmp.DC(), 0);
    bmp.Flush();
    EXPECT_EQ(0xFF, bmp.ScanLine(15)[4 * 20 + 2]) << "the child's paint is missing";
    // The grandchild starts at (40 + 10, 30 + 10) and covers x 50 to 59, y 40 to 49, so (55, 45)
    // lies inside; blue is at offset 0.
    EXPECT_EQ(0xFF, bmp.ScanLine(45)[4 * 55]) << "the grandchild's paint is missing";
    EXPECT_EQ(GetRValue(GetSysColor(COLOR_BTNFACE)), bmp.ScanLine(5)[4 * 70 + 2]) << "the form's background is missing";
}
