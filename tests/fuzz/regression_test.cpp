// Inputs with which zo_fuzz found faults, replayed through the exports of
// the real plug-ins.

#include "fuzz/CrashExit.h"
#include "tools/previewhost/PreviewHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using preview::MemoryBitmap;
using preview::Plugin;
using preview::PropertyList;

constexpr COLORREF kMarker = RGB(1, 254, 3);

std::vector<COLORREF> Picture(Plugin& plugin, PropertyList& list)
{
    MemoryBitmap bitmap(64, 64, kMarker);
    plugin.Draw(list.Entries(), 0, bitmap.DC());
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back(bitmap.At(x, y));
    return pixels;
}

int Painted(const std::vector<COLORREF>& pixels)
{
    int n = 0;
    for (COLORREF c : pixels)
        n += c != kMarker;
    return n;
}

// Seed 1, call 51: a key 16,777,216 pixels wide and 8 high. Its face fits in
// memory, eight cached copies of it did not: the failed allocation threw out
// of Draw and the host ended.
TEST(FuzzRegression, OvalKeyOfSixteenMillionByEightPixels)
{
    Plugin plugin(preview::HostPath(OVALKEY_DLL));
    ASSERT_TRUE(plugin.Draw);
    const char caption[] = {0x47, 0x06, static_cast<char>(0xF1), static_cast<char>(0xA0), 0x02,
                            static_cast<char>(0x81), 0};
    PropertyList list;
    list.AddInteger("heIght", 8);
    list.AddInteger("POINTeRCOLOR", 0x0013D09E);
    list.AddInteger("BUTToNEdge", static_cast<int32_t>(0x99B4383E));
    list.AddInteger("COlOr", 0x00F65EBF);
    list.AddInteger("PoSiTion", -34);
    list.AddInteger("PoiNTErsIZE", static_cast<int32_t>(0xDC1B3C4A));
    list.AddInteger("MAX", 0x4EBDCD8E);
    list.AddInteger("TICkcolor", static_cast<int32_t>(0xFF000024));
    list.AddText("caPTION", caption);
    list.AddInteger("TIcksIze", static_cast<int32_t>(0xAE4AA5CA));
    list.AddInteger("POiNTersHAPE", 0x2BFBF0FD);
    list.AddInteger("miN", 0x34AF19AC);
    list.AddInteger("WidTH", 16777216);
    Picture(plugin, list);

    PropertyList normal;
    preview::AddOvalKeyDefaults(normal);
    EXPECT_GT(Painted(Picture(plugin, normal)), 1000) << "still drawing afterwards";
}

// Found by the fuzzer's check that a list gives the same picture whatever was
// drawn before: a range narrower than ten (here Min = Max) lowered the knob's
// tick count for good, and every later preview lost its middle ticks.
TEST(FuzzRegression, RotoKnobPreviewDoesNotDependOnTheOneBefore)
{
    Plugin plugin(preview::HostPath(ROTOKNOB_DLL));
    ASSERT_TRUE(plugin.Draw);
    PropertyList normal;
    preview::AddRotoKnobDefaults(normal);
    const std::vector<COLORREF> before = Picture(plugin, normal);
    ASSERT_GT(Painted(before), 1000);

    PropertyList narrow;
    narrow.AddInteger("Min", 0);
    narrow.AddInteger("Max", 0);
    preview::AddRotoKnobDefaults(narrow);
    Picture(plugin, narrow);
    EXPECT_TRUE(before == Picture(plugin, normal));
}

}  // namespace
