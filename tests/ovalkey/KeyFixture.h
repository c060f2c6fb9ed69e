// A shown form with oval keys on it, real mouse input through SendInput and
// reading a key's painted face back.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/PixelReader.h"
#include "common/Pump.h"
#include "controls/zoOvalKey.h"
#include "platform/Control.h"
#include "runtime/Share.h"

namespace ovaltest {

constexpr uint32_t kGrey = 0x808080;  // parent colour of most cases: room for light and dark

// What a key fired on onClick, as text.
struct ClickLog {
    std::vector<std::string> Clicks;
    void doClick(TData& data, uint16_t) { Clicks.push_back(AsString(data)); }
};

inline HWND Wnd(const TZOOvalKey& key) { return key.Control->Handle(); }

inline int Green(COLORREF c) { return GetGValue(c); }

// The ring's most deviating green value (minus base) along the ray from the
// face centre at angle degrees (counter-clockwise from three o'clock).
inline int RingShade(const zotest::WindowPixels& px, int base, double degrees) {
    const double a = degrees * 3.14159265358979 / 180.0;
    const double cx = (px.Width() - 1) / 2.0, cy = (px.Height() - 1) / 2.0;
    int best = 0;
    for (int step = 0; step <= 20; ++step) {
        const double r = 0.6 + 0.021 * step;
        const int x = static_cast<int>(std::lround(cx + r * cx * std::cos(a)));
        const int y = static_cast<int>(std::lround(cy - r * cy * std::sin(a)));
        const COLORREF c = px.At(x, y);
        if (c == 0xFFFFFFFF) continue;
        const int d = Green(c) - base;
        if (std::abs(d) > std::abs(best)) best = d;
    }
    return best;
}

// Up: lit from the upper left. Down: the halves swapped.
inline bool DrawnDown(const TZOOvalKey& key, int base = Green(kGrey)) {
    zotest::WindowPixels px(Wnd(key));
    return RingShade(px, base, 135) < 0 && RingShade(px, base, 315) > 0;
}
inline bool DrawnUp(const TZOOvalKey& key, int base = Green(kGrey)) {
    zotest::WindowPixels px(Wnd(key));
    return RingShade(px, base, 135) > 0 && RingShade(px, base, 315) < 0;
}

// Bounding box of the pixels inside area for which match is true
// (empty rect when none).
inline RECT BoundsOf(const zotest::WindowPixels& px, const RECT& area, const std::function<bool(COLORREF)>& match) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (match(px.At(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left >= box.right) box = RECT{0, 0, 0, 0};
    return box;
}

class KeyTest : public testing::Test {
protected:
    void SetUp() override {
        EnableDispatch();
        form_ = zo::Control::NewForm(nullptr, "Oval keys");
        form_->SetBounds(40, 40, 480, 320);
        form_->SetColor(kGrey);
        form_->SetVisible(true);
        zotest::PumpPending();
    }

    void TearDown() override {
        keys_.clear();
        panels_.clear();
        form_.reset();
        zotest::PumpPending();
    }

    zo::Control* Form() { return form_.get(); }

    // A child window of the form to put a second group of keys on.
    zo::Control* AddPanel(int left, int top, int width, int height, uint32_t color = kGrey) {
        panels_.push_back(zo::Control::NewCustom(form_.get()));
        zo::Control* panel = panels_.back().get();
        panel->SetBounds(left, top, width, height);
        panel->SetColor(color);
        return panel;
    }

    // A 52 x 52 key at (left, top) of parent; setup writes its properties.
    TZOOvalKey& AddKey(zo::Control* parent, int left, int top,
                       const std::function<void(TZOOvalKey&)>& setup = nullptr) {
        keys_.push_back(std::make_unique<TZOOvalKey>(parent));
        TZOOvalKey& key = *keys_.back();
        key.Left = left;
        key.Top = top;
        key.Width = 52;
        key.Height = 52;
        key.AnchorLeft = key.AnchorTop = 1;
        key.Font = MakeFontRec("MS Sans Serif", 8, 0, DEFAULT_CHARSET, 0x000000);
        MakeString(key.DataOn, "On");
        MakeString(key.DataOff, "Off");
        if (setup) setup(key);
        key.Init();
        zotest::PumpPending();
        return key;
    }

    void Log(TZOOvalKey& key, ClickLog& log) { key.onClick = BindPoint(0, Bind<&ClickLog::doClick>(&log)); }

    // Real input: the cursor to a point of a window (client coordinates).
    static void MoveTo(HWND wnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(wnd, &p);
        SetCursorPos(p.x, p.y);
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_MOVE;
        SendInput(1, &in, sizeof(in));
        zotest::PumpFor(30);
    }
    static void Button(DWORD flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        SendInput(1, &in, sizeof(in));
        zotest::PumpFor(30);
    }
    static void Press() { Button(MOUSEEVENTF_LEFTDOWN); }
    static void Release() { Button(MOUSEEVENTF_LEFTUP); }
    static void Click(const TZOOvalKey& key) {
        MoveTo(Wnd(key), 26, 26);
        Press();
        Release();
    }
    // Somewhere on the form away from every key.
    void MoveAway() { MoveTo(form_->Handle(), 440, 260); }

private:
    std::unique_ptr<zo::Control> form_;
    std::vector<std::unique_ptr<zo::Control>> panels_;
    std::vector<std::unique_ptr<TZOOvalKey>> keys_;
};

}  // namespace ovaltest
