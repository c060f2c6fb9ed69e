// A cross-fade painted tick after tick, as the timer does it, against each
// frame composed from nothing: the texts, background and blend of every
// frame must match pixel for pixel, also when the fade's inputs change
// half-way.
#include "controls/zoTextFader.h"
#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/DibBitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One strip to test: its size, font, alignment and picture settings, and the two texts it fades
// between.
struct FaderLook {
    const char* name;
    int width, height;
    uint32_t color;
    const char* face;
    int size;
    uint8_t charset;
    uint32_t fontColor;
    uint8_t align, wrap, pictureMode;
    bool picture;
    const char* previous;
    const char* current;
};

const FaderLook kLooks[] = {
    {"test window title", 424, 40, 0xF0CAA6, "Impact", 16, 204, 0xFF00000D, 2, 1, 1, false, "Кнопки и ручки",
     "для различных"},
    {"left, two lines", 200, 60, 0xFFFFFF, "Tahoma", 20, 1, 0x000000, 0, 1, 0, false, "a\r\nb", "second text"},
    {"right over a tiled picture", 180, 50, 0x202020, "Arial", 12, 1, 0x00FFFF, 1, 0, 1, true, "one", "two"},
    {"centred picture, empty outgoing", 150, 30, 0x4080C0, "Arial", 14, 1, 0xFFFFFF, 2, 0, 3, true, "", "new"},
};

// A picture with a different colour in every pixel.
std::unique_ptr<zo::DibBitmap> Picture(int width, int height)
{
    auto picture = std::make_unique<zo::DibBitmap>(width, height, 32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = picture->ScanLine(y) + 4 * x;
            // At the 37 x 11 size used below the largest values are 36 * 7 = 252 and 10 * 13 =
            // 130. Neither byte wraps, so the first two bytes alone identify a pixel, and a tile
            // shifted by one pixel would show.
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 13);
            p[2] = static_cast<uint8_t>(x + y);
        }
    return picture;
}

std::vector<uint32_t> Pixels(const zo::DibBitmap& frame)
{
    frame.Flush();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            const uint8_t* p = frame.ScanLine(y) + 4 * x;
            // The fourth byte of each pixel is left out, so frames are compared by colour only.
            // Bytes 1, 2, 3 become 0x030201.
            pixels.push_back(p[0] | p[1] << 8 | p[2] << 16);
        }
    return pixels;
}

class FaderEquality : public testing::Test {
protected:
    void SetUp() override
    {
        form_ = zo::Control::NewForm(nullptr, "Fader frames");
        form_->SetBounds(40, 40, 480, 200);
        form_->SetVisible(true);
    }

    void TearDown() override
    {
        // The faders were created on the form, so they go before it, and the application goes
        // last.
        faders_.clear();
        form_.reset();
        zo::Application::Destroy();
    }

    // Creates a fader at a fixed place on the form and keeps it until TearDown. Several can be
    // alive at once, because Frame paints each into a bitmap of its own.
    TZOTextFader& Make(const FaderLook& look)
    {
        auto fader = std::make_unique<TZOTextFader>(form_.get());
        fader->AnchorLeft = fader->AnchorTop = 1;
        fader->Left = fader->Top = 10;
        fader->Width = look.width;
        fader->Height = look.height;
        fader->Color = look.color;
        fader->Font = MakeFontRec(look.face, look.size, frBold, look.charset, look.fontColor);
        fader->TextAlign = look.align;
        fader->WordWrap = look.wrap;
        fader->PictureMode = look.pictureMode;
        if (look.picture)
            fader->Picture = Picture(37, 11);
        // The tests set FadePos themselves for each frame, so the fade must not run on its own.
        fader->Running = false;
        fader->Texts = "x";
        fader->Init();
        // The two texts are set after Init, so they replace whatever it made of the placeholder in
        // Texts.
        fader->PreviousText = look.previous;
        fader->CurrentText = look.current;
        // The vector holds pointers, so a reference returned earlier stays valid when a second
        // fader makes it grow. CompareFade relies on this.
        faders_.push_back(std::move(fader));
        return *faders_.back();
    }

    static std::vector<uint32_t> Frame(TZOTextFader& fader, uint8_t pos)
    {
        // The client size is asked for on every call, so the frame follows a fader that was
        // resized during the fade.
        zo::DibBitmap frame(fader.Control->ClientWidth(), fader.Control->ClientHeight(), 32);
        fader.FadePos = pos;
        fader.Paint(frame.DC());
        return Pixels(frame);
    }

    // The frame at pos composed from nothing: a fully shown text first
    // leaves nothing of an earlier fade behind.
    static std::vector<uint32_t> FreshFrame(TZOTextFader& fader, uint8_t pos)
    {
        // Only the painting matters here; the returned pixels are dropped.
        Frame(fader, 100);
        return Frame(fader, pos);
    }

    // Ticks of step percent from 0 to 100 on one fader, each against a fresh
    // frame of a twin; change (if given) alters both at change percent.
    void CompareFade(const FaderLook& look, int step, int changeAt = -1,
                     const std::function<void(TZOTextFader&)>& change = nullptr)
    {
        // The ticking fader goes through the positions in order and may reuse earlier work, while
        // its twin starts over for each frame. Both come from the same look, so any difference
        // stems from what the ticking one kept.
        TZOTextFader& ticking = Make(look);
        TZOTextFader& twin = Make(look);
        // The bound lets the last tick overshoot and be cut to 100. Step 30 gives 30, 60, 90 and
        // 100; step 4 ends on 100 exactly.
        for (int pos = step; pos < 100 + step; pos += step) {
            const uint8_t p = static_cast<uint8_t>(std::min(pos, 100));
            // True for exactly one tick, the first to reach changeAt. With step 4 and changeAt 52
            // that is 52, since 48 lies below it; at 56 the previous position is no longer below.
            // The change comes before that tick is painted, so the same frame must already show
            // it.
            if (change && pos >= changeAt && pos - step < changeAt) {
                change(ticking);
                change(twin);
            }
            SCOPED_TRACE(testing::Message() << look.name << " at " << int(p) << " %");
            ASSERT_EQ(FreshFrame(twin, p), Frame(ticking, p));
        }
    }

    std::unique_ptr<zo::Control> form_;
    std::vector<std::unique_ptr<TZOTextFader>> faders_;
};

TEST_F(FaderEquality, EveryTickMatchesTheFrameComposedAnew)
{
    for (const FaderLook& look : kLooks) {
        CompareFade(look, 4);
        CompareFade(look, 30);
    }
}

TEST_F(FaderEquality, ChangesHalfwayThroughAFadeShowAtOnce)
{
    const FaderLook& look = kLooks[0];
    CompareFade(look, 4, 52, [](TZOTextFader& f) { f.CurrentText = "приборов"; });
    CompareFade(look, 4, 52, [](TZOTextFader& f) { f.PreviousText = "other"; });
    CompareFade(look, 4, 40, [](TZOTextFader& f) { f.Control->SetColor(0x00FF00); });
    CompareFade(look, 4, 40, [](TZOTextFader& f) { f.Control->SetColor(0xFF000005); });
    CompareFade(look, 4, 60, [](TZOTextFader& f) {
        zo::FontDesc font = f.Control->GetFont();
        font.Color = 0x0000FF;
        f.Control->SetFont(font);
    });
    // Both faders are resized, so both frames change from 424 x 40 to 300 x 50 in the same tick.
    CompareFade(look, 4, 60, [](TZOTextFader& f) { f.Control->SetSize(300, 50); });
}

// A strip that shows what lies behind it composes every frame anew.
TEST_F(FaderEquality, TransparentStripMatchesToo)
{
    FaderLook look = kLooks[1];
    auto behind = zo::Control::NewCustom(form_.get());
    // At 300 x 100 from the corner, this covers the area of the 200 x 60 strips placed at 10, 10.
    behind->SetBounds(0, 0, 300, 100);
    behind->SetColor(0x3366CC);
    TZOTextFader& ticking = Make(look);
    TZOTextFader& twin = Make(look);
    ticking.ParentBackground = twin.ParentBackground = true;
    // Runs through 4, 20, 36 and so on, and reaches 100 exactly.
    for (int pos = 4; pos <= 100; pos += 16)
        ASSERT_EQ(FreshFrame(twin, static_cast<uint8_t>(pos)), Frame(ticking, static_cast<uint8_t>(pos))) << pos;
}

}  // namespace
