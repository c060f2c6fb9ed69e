// The plug-in build's preview input: the record resizes the key and its
// buffers and gives it a raised face with the host's caption.
#include "KeyFixture.h"

using namespace ovaltest;

class KeyPreview : public KeyTest {};

TEST_F(KeyPreview, RecordResizesTheKeyAndSetsItsCaption) {
    TZOOvalKey& key = AddKey(Form(), 20, 20, [](TZOOvalKey& k) {
        k.Lock = true;
        k.Down = true;
        k.Caption = "old";
    });
    std::string caption = "Go";
    // The record only points at the caption's characters, so both must stay alive during
    // doPreview, which receives the record's address through IntValue.
    TOvalKeyPreview record{nullptr, 90, 40, caption.c_str()};
    TData data;
    MakeNull(data);
    data.IntValue = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&record));
    key.doPreview(data, 0);
    // Overwriting the host's string after the call shows that the key keeps its own copy of the
    // text.
    caption = "changed by the host";
    zotest::PumpPending();

    EXPECT_EQ("Go", key.Caption);
    EXPECT_EQ("Go", key.SavedCaption);
    EXPECT_EQ(90, key.Width);
    EXPECT_EQ(40, key.Height);
    EXPECT_EQ(90, key.Control->Width());
    EXPECT_EQ(40, key.Control->Height());
    const zotest::WindowPixels px(Wnd(key));
    // The rectangle lies well inside the 90 x 40 face, so black found there comes from the caption
    // and not from the ring.
    EXPECT_GT(px.Count(RECT{20, 8, 70, 32}, RGB(0, 0, 0)), 0) << "the caption";
    EXPECT_TRUE(DrawnUp(key)) << "raised, though it was latched";
}

TEST_F(KeyPreview, EmptyCaptionPaintsNoText) {
    TZOOvalKey& key = AddKey(Form(), 20, 20, [](TZOOvalKey& k) { k.Caption = "old"; });
    TOvalKeyPreview record{nullptr, 60, 30, ""};
    TData data;
    MakeNull(data);
    data.IntValue = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&record));
    key.doPreview(data, 0);
    const zotest::WindowPixels px(Wnd(key));
    // The key had a caption before, so this also proves that an empty string replaces the old text
    // and does not leave it standing.
    EXPECT_EQ(0, px.Count(RECT{8, 6, 52, 24}, RGB(0, 0, 0)));
}
