// The SSE2 box filters against their plain loops, on sizes that exercise the
// four-pixel blocks and the leftover columns, padded rows, and data that
// drives the sums to their extremes.
#include "controls/zoOvalKey.h"
#include "controls/zoRotoKnob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

enum class Pattern { Noise, White, Black, Checker };

std::vector<uint8_t> Source(size_t size, Pattern pattern, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        switch (pattern) {
        case Pattern::Noise: bytes[i] = static_cast<uint8_t>(seed >> 24); break;
        case Pattern::White: bytes[i] = 255; break;
        case Pattern::Black: bytes[i] = 0; break;
        case Pattern::Checker: bytes[i] = ((i / 4) ^ (i / 97)) & 1 ? 255 : 0; break;
        }
    }
    return bytes;
}

struct Size {
    int width, height, padding;  // padding: extra bytes at the end of each source row
};

const Size kSizes[] = {{1, 1, 0},  {2, 3, 0},  {3, 2, 4}, {4, 1, 0},   {5, 4, 12},  {7, 3, 0},
                       {8, 8, 16}, {13, 5, 4}, {33, 2, 0}, {60, 60, 0}, {97, 3, 20}, {130, 130, 0}};
const Pattern kPatterns[] = {Pattern::Noise, Pattern::White, Pattern::Black, Pattern::Checker};

TEST(KnobReductionEquality, Sse2MatchesThePlainLoopOnEverySizeAndPattern)
{
    for (const Size& s : kSizes) {
        for (Pattern pattern : kPatterns) {
            SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " pattern "
                                            << static_cast<int>(pattern));
            const int srcStride = 16 * s.width + s.padding;
            const int dstStride = 4 * s.width + 8;
            const std::vector<uint8_t> src = Source(static_cast<size_t>(srcStride) * 4 * s.height, pattern, s.width);
            // The destination's gaps between rows must stay untouched.
            std::vector<uint8_t> fast(static_cast<size_t>(dstStride) * s.height, 0xA5);
            std::vector<uint8_t> plain = fast;
            ReduceBox4x4(src.data(), srcStride, fast.data(), dstStride, s.width, s.height);
            ReduceBox4x4Plain(src.data(), srcStride, plain.data(), dstStride, s.width, s.height);
            ASSERT_EQ(plain, fast);
        }
    }
}

TEST(OvalKeyReductionEquality, FastRowMatchesTheReferenceOnEveryWidthAndPattern)
{
    for (int width = 1; width <= 70; ++width) {
        for (Pattern pattern : kPatterns) {
            SCOPED_TRACE(testing::Message() << "width " << width << " pattern " << static_cast<int>(pattern));
            // 24-bit rows, with slack after them as a scan line has.
            const size_t rowBytes = static_cast<size_t>(12) * width + 16;
            const std::vector<uint8_t> src = Source(4 * rowBytes, pattern, 7 * width);
            const uint8_t* rows[4] = {&src[0], &src[rowBytes], &src[2 * rowBytes], &src[3 * rowBytes]};
            std::vector<uint8_t> fast(3 * width + 8, 0xA5), reference = fast;
            ReduceBox4x4Row24(rows, fast.data(), width);
            ReduceBox4x4Row24Reference(rows, reference.data(), width);
            ASSERT_EQ(reference, fast);
        }
    }
}

}  // namespace
