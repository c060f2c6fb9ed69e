/*
 * Produces random property lists for a drawing call, mixing ordinary values with extreme ones.
 * RandomDrawInput walks the table of known properties, picks a value by kind, sometimes drops,
 * repeats or misspells a name, and shuffles the result. Fill then passes the entries to a
 * preview::PropertyList, and Describe prints them as text. All choices come from one Rng, so the
 * same starting state gives the same input, and adding or moving a draw changes everything after
 * it.
 */
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace zofuzz {

// The state moves on by an odd constant, so it visits all 2^64 values before repeating, and zero
// is a valid state. The shifts and multiplications then scramble it; unsigned overflow wraps and
// is part of the method.
uint64_t Rng::Next()
{
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int32_t Rng::Between(int32_t lo, int32_t hi)
{
    // Both ends are included. Working in 64 bits lets the full int32 range give a span of 2^32
    // without overflow; -64 to -1 gives 64. The caller must keep lo <= hi: hi = lo - 1 would make
    // the span 0 and divide by zero.
    const uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo) + 1;
    return static_cast<int32_t>(lo + static_cast<int64_t>(Next() % span));
}

namespace {

// Besides the limits of 16 and 32 bits there are values that overflow only after arithmetic: 1 <<
// 30 when doubled, 1 << 29 when multiplied by four.
const int32_t kEdges[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -(1 << 30), 1 << 30, 1 << 29,
                          -(1 << 29), 32767, 32768, -32768, -32769, 65535, 65536, 1 << 24, -1, 0, 1};

int32_t Edge(Rng& rng) { return kEdges[rng.Below(sizeof kEdges / sizeof kEdges[0])]; }

}  // namespace

int32_t RandomSize(Rng& rng)
{
    // Out of 1000 draws about 600 are small, 120 medium, 3 large, 177 negative, 50 edge values and
    // 50 arbitrary bits.
    const uint32_t r = rng.Below(1000);
    if (r < 600) return rng.Between(0, 64);
    if (r < 720) return rng.Between(65, 400);
    if (r < 723) return rng.Between(401, 6000);
    if (r < 900) return rng.Between(-64, -1);
    if (r < 950) return Edge(rng);
    return static_cast<int32_t>(rng.Bits());
}

int32_t RandomInteger(Rng& rng)
{
    const uint32_t r = rng.Below(100);
    if (r < 30) return rng.Between(-200, 200);
    if (r < 60) return Edge(rng);
    return static_cast<int32_t>(rng.Bits());
}

uint32_t RandomColor(Rng& rng)
{
    const uint32_t r = rng.Below(100);
    if (r < 25) return 0xFF000000u | rng.Below(256);          // as the schemes write them
    if (r < 35) return 0x80000000u | rng.Below(256);          // as the colour list writes them
    if (r < 50) return 0x80000000u | rng.Bits();              // top bit, any other bits
    if (r < 85) return rng.Bits() & 0x00FFFFFFu;
    return rng.Bits();
}

const std::vector<PropInfo>& KnownProps()
{
    static const std::vector<PropInfo> props = {
        {"Width", Kind::Integer},     {"Height", Kind::Integer},      {"Color", Kind::Color},
        {"Max", Kind::Integer},       {"Min", Kind::Integer},         {"Position", Kind::Integer},
        {"TickColor", Kind::Color},   {"TickSize", Kind::Integer},    {"PointerColor", Kind::Color},
        {"PointerShape", Kind::Byte}, {"PointerSize", Kind::Byte},    {"ButtonEdge", Kind::Byte},
        {"Caption", Kind::Text},
    };
    return props;
}

namespace {

std::string RandomCase(Rng& rng, const char* name)
{
    std::string s = name;
    // Only ASCII letters change, without regard to the locale, and each has an even chance to
    // flip.
    for (char& c : s)
        if (rng.Chance(50)) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
    return s;
}

// A name that must not match: a trailing space, a missing or extra letter,
// a byte that folds only outside ASCII.
std::string LookAlike(Rng& rng, const char* name)
{
    std::string s = RandomCase(rng, name);
    // The name must not be empty, since one case drops the last letter and another picks an index.
    // "Max" may become "Ma" or "Maxs"; the replacement byte lies in 0xC0 to 0xDF.
    switch (rng.Below(4)) {
    case 0: return s + " ";
    case 1: return s.substr(0, s.size() - 1);
    case 2: return s + "s";
    default: s[rng.Below(static_cast<uint32_t>(s.size()))] = static_cast<char>(0xC0 + rng.Below(32)); return s;
    }
}

std::string RandomText(Rng& rng)
{
    const uint32_t r = rng.Below(100);
    size_t length;
    if (r < 15) length = 0;
    else if (r < 70) length = rng.Below(16) + 1;
    else if (r < 92) length = rng.Below(300) + 1;
    else if (r < 97) length = rng.Below(65536) + 1;
    else length = 65536;
    std::string s(length, ' ');
    const bool printable = rng.Chance(50);
    // Neither range contains a zero byte, so the text reaches its full length when Fill passes it
    // as a C string.
    for (char& c : s)
        c = static_cast<char>(printable ? 32 + rng.Below(95) : 1 + rng.Below(255));
    return s;
}

PropValue RandomValue(Rng& rng, const std::string& name, Kind type, bool size)
{
    PropValue v;
    v.Name = name;
    v.Type = type;
    switch (type) {
    case Kind::Integer: v.Integer = size ? RandomSize(rng) : RandomInteger(rng); break;
    case Kind::Color: v.Integer = static_cast<int32_t>(RandomColor(rng)); break;
    // The plug-in reads the first byte; the other three are noise.
    case Kind::Byte: v.Integer = static_cast<int32_t>(rng.Bits()); break;
    case Kind::Text:
        // Null is kept apart from an empty text: Fill passes a null pointer for the first and a
        // pointer to "" for the second.
        v.Null = rng.Chance(8);
        if (!v.Null) v.Text = RandomText(rng);
        break;
    }
    return v;
}

}  // namespace

DrawInput RandomDrawInput(Rng& rng)
{
    DrawInput input;
    for (const PropInfo& p : KnownProps()) {
        // A skipped property gets no duplicate or look-alike either, so it is missing altogether.
        if (rng.Chance(3))
            continue;
        const std::string name = p.Name;
        const bool size = name == "Width" || name == "Height" || name == "TickSize";
        input.Props.push_back(RandomValue(rng, RandomCase(rng, p.Name), p.Type, size));
        // The first of two equal names counts; look-alikes never do.
        if (rng.Chance(10))
            input.Props.push_back(RandomValue(rng, RandomCase(rng, p.Name), p.Type, size));
        if (rng.Chance(10))
            input.Props.push_back(RandomValue(rng, LookAlike(rng, p.Name), p.Type, size));
    }
    // A Fisher-Yates shuffle from the end; lists of zero or one entry skip it. It also decides
    // which of two equal names comes first and therefore counts.
    for (size_t i = input.Props.size(); i > 1; --i)
        std::swap(input.Props[i - 1], input.Props[rng.Below(static_cast<uint32_t>(i))]);
    return input;
}

void DrawInput::Fill(preview::PropertyList& list) const
{
    for (const PropValue& v : Props) {
        if (v.Type == Kind::Text)
            list.AddText(v.Name, v.Null ? nullptr : v.Text.c_str());
        else
            list.AddInteger(v.Name, v.Integer);
    }
}

std::string DrawInput::Describe() const
{
    std::string out;
    char line[160];
    for (const PropValue& v : Props) {
        if (v.Type != Kind::Text) {
            std::snprintf(line, sizeof line, "  \"%s\" = %ld (0x%08lx)\n", v.Name.c_str(), static_cast<long>(v.Integer),
                          static_cast<unsigned long>(static_cast<uint32_t>(v.Integer)));
        } else if (v.Null) {
            std::snprintf(line, sizeof line, "  \"%s\" = null\n", v.Name.c_str());
        } else {
            int n = std::snprintf(line, sizeof line, "  \"%s\" = text of %u bytes:", v.Name.c_str(),
                                  static_cast<unsigned>(v.Text.size()));
            // At most 16 bytes are printed, three characters each. Stopping at n = 140 leaves room
            // in the 160-byte buffer for one more byte, the newline and the terminator.
            for (size_t i = 0; i < v.Text.size() && i < 16 && n < 140; ++i)
                n += std::snprintf(line + n, sizeof line - n, " %02x", static_cast<unsigned char>(v.Text[i]));
            std::snprintf(line + n, sizeof line - n, "\n");
        }
        out += line;
    }
    return out;
}

}  // namespace zofuzz
