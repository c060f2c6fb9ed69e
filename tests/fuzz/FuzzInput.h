#pragma once
// Random host input for the preview plug-ins: property lists as a form
// designer could hand them over, drawn from the full ranges of the value
// types, and the calls a host may make between two previews. Every call has
// its own generator seeded from (seed, call number), so one call can be
// replayed on its own.

#include "tools/previewhost/PreviewHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zofuzz {

// splitmix64: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    Rng(uint64_t seed, uint64_t call) : state_(seed * 0x9E3779B97F4A7C15ull ^ (call + 1) * 0xD1B54A32D192ED03ull) {}
    uint64_t Next();
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    int32_t Between(int32_t lo, int32_t hi);  // inclusive
    bool Chance(int percent) { return Below(100) < static_cast<uint32_t>(percent); }
    uint32_t Bits() { return static_cast<uint32_t>(Next() >> 32); }

private:
    uint64_t state_;
};

// Sizes: mostly small or negative, one in ten at the edges of the 32-bit
// range or anywhere in it, rarely in the expensive middle (a knob or a key
// keeps 16 work pixels per pixel; a window of 32,767 x 32,767 costs seconds).
int32_t RandomSize(Rng& rng);
// Any 32-bit integer, biased toward 0, +-1, the range ends and equal pairs.
int32_t RandomInteger(Rng& rng);
// Plain colours and system colours (top bit set) with any index byte.
uint32_t RandomColor(Rng& rng);

enum class Kind { Integer, Color, Byte, Text };

struct PropInfo {
    const char* Name;
    Kind Type;
};

// Every name either plug-in reads; a list carries all of them, so each
// plug-in also sees the other one's names as strangers.
const std::vector<PropInfo>& KnownProps();

// One property value; Text is used when Type is Text (Null: a null pointer).
struct PropValue {
    std::string Name;
    Kind Type = Kind::Integer;
    int32_t Integer = 0;
    std::string Text;
    bool Null = false;
};

// A whole Draw input, with a readable description for crash reports.
struct DrawInput {
    std::vector<PropValue> Props;
    void Fill(preview::PropertyList& list) const;
    std::string Describe() const;
};

// Random names' case, order, look-alike names, duplicates, and a few names
// left out (the list's end entry stops the lookup).
DrawInput RandomDrawInput(Rng& rng);

}  // namespace zofuzz
