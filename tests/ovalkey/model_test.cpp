// The key's arithmetic (ring geometry, shades, the 4x4 reduction) and the
// named image list with its PNG resources.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/zoOvalKey.h"
#include "platform/MemoryStream.h"
#include "runtime/Share.h"

namespace {

// Checks the parts of the oval key that need no window: the points of its ring, colour shading,
// the reduction of 4 x 4 pixel blocks to one, and the image list with its PNG resources. Expected
// values are mostly written out as numbers. The fast reduction is also compared with a reference
// version on random pixels, and system colours with what Windows reports at that moment.
bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

std::string Str(const POINT& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

// The ring is laid out at four times the key's size: 4 * 52 - 5 = 203. The start at 151 is 203 div
// 2 + 203 div 4, or 101 + 50.
TEST(OvalKeyRing, ArcEndPointsOfA52x52Key) {
    const TOvalRing ring = OvalKeyRing(52, 52);
    EXPECT_EQ(1, ring.Box.left);
    EXPECT_EQ(1, ring.Box.top);
    EXPECT_EQ(203, ring.Box.right);
    EXPECT_EQ(203, ring.Box.bottom);
    // Each pair is a start and an end. Arcs 1, 3, 6, 4, 5 and 2, taken in that order, each begin
    // where the last one ended and close the ring; arcs 7 and 8 stand apart.
    const POINT expected[8][2] = {
        {{151, 1}, {1, 151}},   {{203, 1}, {151, 1}},  {{1, 151}, {1, 203}},  {{50, 203}, {203, 50}},
        {{203, 50}, {203, 1}},  {{1, 203}, {50, 203}}, {{1, 187}, {16, 203}}, {{203, 16}, {187, 1}},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(ring.Arcs[i].Start == expected[i][0]) << "arc " << i + 1 << " starts at " << Str(ring.Arcs[i].Start);
        EXPECT_TRUE(ring.Arcs[i].End == expected[i][1]) << "arc " << i + 1 << " ends at " << Str(ring.Arcs[i].End);
    }
}

// 80 x 40: W4 = 315, H4 = 155, where W4 div 2 + W4 div 4 (235) is not 3 W4 div 4 (236).
TEST(OvalKeyRing, EachDivisionTruncatesSeparately) {
    const TOvalRing ring = OvalKeyRing(80, 40);
    EXPECT_EQ(315, ring.Box.right);
    EXPECT_EQ(155, ring.Box.bottom);
    EXPECT_TRUE(ring.Arcs[0].Start == (POINT{235, 1})) << Str(ring.Arcs[0].Start);
    // The height truncates the same way: 155 div 2 + 155 div 4 is 77 + 38 = 115, while 3 * 155 div
    // 4 would give 116.
    EXPECT_TRUE(ring.Arcs[0].End == (POINT{1, 115})) << Str(ring.Arcs[0].End);
    EXPECT_TRUE(ring.Arcs[6].Start == (POINT{1, 143})) << Str(ring.Arcs[6].Start);
    EXPECT_TRUE(ring.Arcs[7].End == (POINT{289, 1})) << Str(ring.Arcs[7].End);
}

// Channels are limited one by one: in the fifth case blue goes from 250 to 255 instead of 268,
// while red and green still gain the full 18.
TEST(ShadeColor, AddsToEachChannelAndClamps) {
    struct Case {
        uint32_t color;
        int amount;
        COLORREF expected;
    } cases[] = {
        {0xFFFFFF, 72, RGB(255, 255, 255)},    {0xFFFFFF, -72, RGB(183, 183, 183)},
        {0x000000, -72, RGB(0, 0, 0)},         {0x000000, 18, RGB(18, 18, 18)},
        {RGB(10, 100, 250), 18, RGB(28, 118, 255)}, {RGB(10, 100, 250), -36, RGB(0, 64, 214)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ShadeColor(c.color, c.amount)) << std::hex << c.color << " " << std::dec << c.amount;
}

TEST(ShadeColor, SystemColoursShadeFromTheirCurrentValue) {
    // The low byte is the index given to GetSysColor, 13 for the first two and 5 for the last.
    // Both high bytes, 0xFF and 0x80, must be taken as marking a system colour.
    for (uint32_t color : {0xFF00000Du, 0x8000000Du, 0xFF000005u}) {
        const COLORREF sys = GetSysColor(color & 0xFF);
        auto add = [](int v, int d) { return v + d < 0 ? 0 : v + d > 255 ? 255 : v + d; };
        EXPECT_EQ(RGB(add(GetRValue(sys), -36), add(GetGValue(sys), -36), add(GetBValue(sys), -36)),
                  ShadeColor(color, -36))
            << std::hex << color;
    }
}

// Four supersample rows of width*4 pixels with a sentinel tail on the output.
struct ReduceFixture {
    // One output row takes 3 bytes per pixel, followed by 16 bytes of 0xA5 that must survive.
    explicit ReduceFixture(int width) : width(width), out(width * 3 + 16, 0xA5) {
        // Four source pixels of 3 bytes each go into every output pixel, hence 12 bytes per unit
        // of width.
        for (auto& row : rows) row.resize(width * 12);
    }
    void Run(bool reference) {
        const uint8_t* r[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
        if (reference) ReduceBox4x4Row24Reference(r, out.data(), width);
        else ReduceBox4x4Row24(r, out.data(), width);
    }
    int width;
    std::vector<uint8_t> rows[4];
    std::vector<uint8_t> out;
};

TEST(ReduceBox4x4Row24, TruncatingAveragePerChannel) {
    ReduceFixture f(1);
    // Blue: 0..15 (sum 120, 7.5 -> 7); green: all 255; red: one 31 (31 >> 4 = 1).
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            f.rows[j][i * 3 + 0] = static_cast<uint8_t>(j * 4 + i);
            // Sixteen times 255 is 4080, and 4080 >> 4 is 255 again, so full brightness must not
            // overflow or lose a step.
            f.rows[j][i * 3 + 1] = 255;
            f.rows[j][i * 3 + 2] = (i == 0 && j == 0) ? 31 : 0;
        }
    for (bool reference : {true, false}) {
        f.Run(reference);
        EXPECT_EQ(7, f.out[0]) << "reference " << reference;
        EXPECT_EQ(255, f.out[1]) << "reference " << reference;
        EXPECT_EQ(1, f.out[2]) << "reference " << reference;
    }
}

TEST(ReduceBox4x4Row24, FastPathMatchesReferenceAndWritesOnlyTheRow) {
    // A fixed seed gives the same pixels on each run, so a failing width can be reproduced.
    srand(4);
    // The run of widths covers very short rows and many different remainders, whatever block size
    // the fast path uses.
    for (int width = 1; width <= 21; ++width) {
        ReduceFixture fast(width), slow(width);
        for (int j = 0; j < 4; ++j)
            for (size_t k = 0; k < fast.rows[j].size(); ++k) fast.rows[j][k] = slow.rows[j][k] = rand() & 0xFF;
        fast.Run(false);
        slow.Run(true);
        EXPECT_EQ(slow.out, fast.out) << "width " << width;
        // Comparing the two outputs is not enough, since both could overrun the row with the same
        // bytes; the tail is checked against the sentinel itself.
        for (size_t k = width * 3; k < fast.out.size(); ++k) ASSERT_EQ(0xA5, fast.out[k]) << "width " << width;
    }
}

// ---------------------------------------------------------------- image list

class ImageList : public testing::Test {
protected:
    // The vector gets its full size before addresses are taken. Adding streams later could move
    // them and leave the pointers in images dangling.
    ImageList() : streams(8) {
        for (auto& s : streams) images.push_back(&s);
    }
    std::vector<zo::MemoryStream> streams;
    std::vector<zo::MemoryStream*> images;
};

// The n-th name belongs to the n-th image. Case and trailing spaces count, and a failed lookup
// gives -1, which Stream answers with null, so the two calls can be chained.
TEST_F(ImageList, LooksNamesUpExactly) {
    auto list = MakeImageList("T\r\nDEMO\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6", images);
    ASSERT_EQ(8, list->Count());
    EXPECT_EQ(1, list->IndexOf("DEMO"));
    EXPECT_EQ(images[1], list->Stream(list->IndexOf("DEMO")));
    EXPECT_EQ(images[7], list->Stream(list->IndexOf("6")));
    for (const char* missing : {"demo", "", "DEMO ", "7"}) {
        EXPECT_EQ(-1, list->IndexOf(missing)) << "'" << missing << "'";
        EXPECT_EQ(nullptr, list->Stream(list->IndexOf(missing))) << "'" << missing << "'";
    }
}

// A CR ends a line and takes a directly following LF with it, while an LF alone is part of the
// name. So "A\r\r\nB" has an empty line in the middle, and a break at the very end adds no entry.
TEST_F(ImageList, LineBreakRules) {
    struct Case {
        std::string names;
        std::vector<std::string> entries;
    } cases[] = {
        {"", {}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB", {"A\nB"}},
        {"A\rB\r", {"A", "B"}},
        {"A\r\r\nB", {"A", "", "B"}},
        {"\n", {"\n"}},
    };
    for (const Case& c : cases) {
        auto list = MakeImageList(c.names, images);
        std::vector<std::string> entries;
        for (int i = 0; i < list->Count(); ++i) entries.push_back(list->Name(i));
        EXPECT_EQ(c.entries, entries) << "names '" << c.names << "'";
    }
    auto list = MakeImageList("A\r\r\nB", images);
    EXPECT_EQ(-1, list->IndexOf("")) << "an empty line is an entry no lookup finds";
    // The empty line still takes up index 1, so later names keep their match with the images.
    EXPECT_EQ(2, list->IndexOf("B"));
}

TEST_F(ImageList, FirstOfEqualNamesWinsAndNamesPastTheImagesHaveNoStream) {
    auto list = MakeImageList("X\r\nY\r\nX", images);
    EXPECT_EQ(images[0], list->Stream(list->IndexOf("X")));
    std::vector<zo::MemoryStream*> one{images[0]};
    auto shortList = MakeImageList("A\r\nB", one);
    // Count follows the names, not the images, so an index below Count can still have no stream.
    ASSERT_EQ(2, shortList->Count());
    EXPECT_EQ(nullptr, shortList->Stream(1));
    EXPECT_EQ(nullptr, shortList->Stream(-1));
}

// The test program links the program's image resources.
TEST(LoadResourceStream, HoldsThePngBytesAtPositionZero) {
    struct Case {
        const char* name;
        uint32_t size;
    } cases[] = {{"STREAM0", 32}, {"STREAM1", 40}, {"STREAM7", 32}};
    for (const Case& c : cases) {
        auto stream = LoadResourceStream(c.name);
        // The signature (8 bytes) and the complete header chunk (25) make 33 bytes. The test stops
        // on anything shorter, before the header fields are read.
        ASSERT_GT(stream->Size(), 33u) << c.name;
        EXPECT_EQ(0u, stream->Position()) << c.name;
        const uint8_t* b = stream->Memory();
        EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), std::string(reinterpret_cast<const char*>(b), 8)) << c.name;
        // PNG stores numbers with the high byte first. Width begins at byte 16, after the
        // signature and the chunk's length and type; a width of 32 reads 0, 0, 0, 32.
        const uint32_t width = b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
        const uint32_t height = b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
        EXPECT_EQ(c.size, width) << c.name;
        EXPECT_EQ(c.size, height) << c.name;
        EXPECT_EQ(8, b[24]) << c.name << ": 8 bits per channel";
        EXPECT_EQ(6, b[25]) << c.name << ": RGBA";
        EXPECT_EQ(0, b[28]) << c.name << ": not interlaced";
    }
}

// The stream is an object even when the resource is missing, so the failure shows in its size and
// not as a null pointer.
TEST(LoadResourceStream, MissingResourceGivesAnEmptyStream) {
    auto stream = LoadResourceStream("NOSUCHSTREAM");
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(0u, stream->Size());
}
