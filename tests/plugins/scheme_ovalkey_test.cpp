// The OvalKey scheme in-process: Draw resizes form and key and shows the form.

#include "plugins/OvalKey/zoChildForm_42D3970.h"
#include "plugins/OvalKey/zoDLL_42C5780.h"
#include "tools/previewhost/PreviewHost.h"

#include <gtest/gtest.h>

extern "C" void __cdecl Draw(const TPropEntry* list, uint32_t reserved, HDC dc);

namespace {

TEST(OvalKeyScheme, DrawResizesFormAndKeyAndShowsTheForm)
{
    auto* container = new TClassDLL_42C5780();  // lives until the process ends
    auto* scheme = static_cast<TClassChildForm_42D3970*>(container->MultiElement->Child->Owner);
    HWND form = scheme->Form->Control->Handle();
    EXPECT_FALSE(IsWindowVisible(form));

    preview::PropertyList list;
    list.AddInteger("Width", 90);
    list.AddInteger("Height", 50);
    list.AddText("Caption", "Hi");
    preview::MemoryBitmap bitmap(90, 50, RGB(1, 254, 3));
    Draw(reinterpret_cast<const TPropEntry*>(list.Entries()), 0, bitmap.DC());

    EXPECT_TRUE(IsWindowVisible(form));
    RECT client{}, key{};
    GetClientRect(form, &client);
    GetClientRect(scheme->Button->Control->Handle(), &key);
    EXPECT_EQ(90, client.right);
    EXPECT_EQ(50, client.bottom);
    EXPECT_EQ(90, key.right);
    EXPECT_EQ(50, key.bottom);
    EXPECT_EQ("Hi", scheme->Button->Caption);
    // The print of the borderless form fills the bitmap from its corner.
    EXPECT_EQ(90 * 50, bitmap.CountOther(RECT{0, 0, 90, 50}, RGB(1, 254, 3)));
}

}  // namespace
