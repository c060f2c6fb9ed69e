// Draw of the real plug-ins as a designer calls it: repeated calls with the
// same values give the same picture, and a preview of other values in
// between leaves nothing behind that would change it.
#include "tools/previewhost/PreviewHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using preview::MemoryBitmap;
using preview::Plugin;
using preview::PropertyList;

// The bitmap is filled with this colour before each call, so a picture that still equals it
// throughout shows that the plug-in painted nothing.
constexpr COLORREF kMarker = RGB(1, 254, 3);
constexpr int kSide = 160;

struct Values {
    const char* name;
    std::function<void(PropertyList&)> overrides;  // added before the defaults, so they win
};

// One plug-in with the properties it is given in every call and the changes tried on it. Each
// variation overrides only a few of the defaults.
struct PluginCase {
    const char* name;
    const char* path;
    void (*defaults)(PropertyList&);
    std::vector<Values> variations;
};

// GoogleTest finds this by argument-dependent lookup and prints the plug-in's name for a parameter
// instead of its raw bytes.
void PrintTo(const PluginCase& c, std::ostream* os) { *os << c.name; }

const PluginCase kPlugins[] = {
    {"RotoKnob",
     ROTOKNOB_DLL,
     preview::AddRotoKnobDefaults,
     {{"position", [](PropertyList& l) { l.AddInteger("Position", 64); }},
      {"colour", [](PropertyList& l) { l.AddInteger("Color", 0x0A246A); }},
      {"pointer", [](PropertyList& l) { l.AddInteger("PointerShape", 2); }},
      {"ticks", [](PropertyList& l) { l.AddInteger("TickSize", 2); }},
      {"size", [](PropertyList& l) {
           l.AddInteger("Width", 100);
           l.AddInteger("Height", 100);
       }}}},
    {"OvalKey",
     OVALKEY_DLL,
     preview::AddOvalKeyDefaults,
     {{"caption", [](PropertyList& l) { l.AddText("Caption", "Other"); }},
      {"no caption", [](PropertyList& l) { l.AddText("Caption", nullptr); }},
      {"width", [](PropertyList& l) { l.AddInteger("Width", 90); }},
      {"height", [](PropertyList& l) { l.AddInteger("Height", 40); }}}},
};

// Builds a new property list and a new bitmap for every call, so only state kept inside the
// plug-in can make two calls with equal values differ.
std::vector<uint32_t> Draw(Plugin& plugin, const PluginCase& c, const std::function<void(PropertyList&)>& overrides)
{
    PropertyList list;
    // An empty function, which is what nullptr becomes here, leaves the defaults alone in the
    // list.
    if (overrides)
        overrides(list);
    c.defaults(list);
    MemoryBitmap bitmap(kSide, kSide, kMarker);
    plugin.Draw(list.Entries(), 0, bitmap.DC());
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels.push_back(bitmap.At(x, y));
    return pixels;
}

class DrawEquality : public testing::TestWithParam<PluginCase> {};

TEST_P(DrawEquality, SameValuesGiveTheSamePictureWhateverCameBetween)
{
    const PluginCase& c = GetParam();
    // One loaded plug-in serves all the calls below. Loading it anew for each picture would
    // discard the very state the test looks for.
    Plugin plugin(preview::HostPath(c.path));
    ASSERT_TRUE(plugin && plugin.Draw) << c.path;
    const std::vector<uint32_t> first = Draw(plugin, c, nullptr);
    ASSERT_NE(std::vector<uint32_t>(first.size(), kMarker), first) << "the preview paints";
    EXPECT_EQ(first, Draw(plugin, c, nullptr)) << "a second call with the same values";
    // Runs parallel to c.variations, so pictures[i] belongs to variation i in the last loop.
    std::vector<std::vector<uint32_t>> pictures;
    for (const Values& v : c.variations) {
        SCOPED_TRACE(v.name);
        pictures.push_back(Draw(plugin, c, v.overrides));
        // A variation that left the picture unchanged could not reveal leftovers, so it has to be
        // visibly different first.
        EXPECT_NE(first, pictures.back());
        EXPECT_EQ(pictures.back(), Draw(plugin, c, v.overrides));
        EXPECT_EQ(first, Draw(plugin, c, nullptr));
    }
    // Each other picture again, after all the others.
    for (size_t i = 0; i < c.variations.size(); ++i)
        EXPECT_EQ(pictures[i], Draw(plugin, c, c.variations[i].overrides)) << c.variations[i].name;
}

INSTANTIATE_TEST_SUITE_P(Plugins, DrawEquality, testing::ValuesIn(kPlugins),
                         [](const testing::TestParamInfo<PluginCase>& info) { return std::string(info.param.name); });

}  // namespace
