/*
 * Checks the TData value record: its conversions to integer, text and boolean, the Make routines
 * that fill it, and what a copy shares with its source. Conversions run from case tables whose
 * rows are built by small helper functions and named in failure messages. The remaining tests
 * cover the font record and the token cutter. Process state is touched in one place, the locale
 * test, which puts the locale back before it can end.
 */
#include "runtime/Share.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TData Integer(int32_t value) { TData d; MakeInteger(d, value); return d; }
TData Text(const std::string& value) { TData d; MakeString(d, value); return d; }
TData Real(double value) { TData d; MakeReal(d, value); return d; }
// Sets the kind alone and leaves the payload fields as a new TData has them, which suits the kinds
// that carry no payload.
TData OfKind(uint8_t kind) { TData d; d.Kind = kind; return d; }

struct IntegerCase { const char* name; TData value; int32_t expected; };

TEST(DataConversion, AsIntegerRoundsHalvesToEvenParsesPartiallyAndWraps)
{
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text is read as a sign and
    // digits up to the first other character: "12ab" gives 12, and " 15" gives 0 because the space
    // already stops it. Text beyond 32 bits keeps the low 32 bits, so 4294967297 gives 1 and
    // 2147483648 gives INT32_MIN, whereas the real 1e300 gives 0.
    const IntegerCase cases[] = {
        {"real 2.5", Real(2.5), 2},
        {"real 3.5", Real(3.5), 4},
        {"real -2.5", Real(-2.5), -2},
        {"real -3.5", Real(-3.5), -4},
        {"real 0.5", Real(0.5), 0},
        {"real 2.6", Real(2.6), 3},
        {"real -2.4", Real(-2.4), -2},
        {"real 1e300", Real(1e300), 0},
        {"text +15", Text("+15"), 15},
        {"text -7", Text("-7"), -7},
        {"text space 15", Text(" 15"), 0},
        {"text 2^32+1", Text("4294967297"), 1},
        {"text 2^31", Text("2147483648"), INT32_MIN},
        {"text 12ab", Text("12ab"), 12},
        {"text ab", Text("ab"), 0},
        {"text empty", Text(""), 0},
        {"text sign only", Text("-"), 0},
        {"integer -40", Integer(-40), -40},
        {"null", OfKind(dkNull), 0},
        {"no value", OfKind(dkNoValue), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, AsInteger(c.value)) << c.name;
}

struct StringCase { const char* name; TData value; const char* expected; };

TEST(DataConversion, AsStringWritesDecimalText)
{
    // Reals are written with up to 15 significant digits, rounded and without trailing zeros: 2/3
    // ends in 7, and 0.1 shows none of its binary error. Negative zero loses its sign.
    const StringCase cases[] = {
        {"null", OfKind(dkNull), ""},
        {"no value", OfKind(dkNoValue), ""},
        {"integer -40", Integer(-40), "-40"},
        {"integer 0", Integer(0), "0"},
        {"integer min", Integer(INT32_MIN), "-2147483648"},
        {"text", Text("Тест 1"), "Тест 1"},
        {"real 0", Real(0.0), "0"},
        {"real -0", Real(-0.0), "0"},
        {"real 1.5", Real(1.5), "1.5"},
        {"real -2.25", Real(-2.25), "-2.25"},
        {"real 0.1", Real(0.1), "0.1"},
        {"real 1/3", Real(1.0 / 3.0), "0.333333333333333"},
        {"real 15 digits", Real(123456789012345.0), "123456789012345"},
        {"real 2/3", Real(2.0 / 3.0), "0.666666666666667"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, AsString(c.value)) << c.name;
}

TEST(DataConversion, AsStringOfRealIgnoresTheLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A copy is needed, because the next setlocale call may overwrite the string that the returned
    // pointer refers to.
    std::string saved = previous ? previous : "C";
    // Locale names differ between platforms, so several spellings are tried until one is accepted
    // and really uses a decimal comma.
    const char* names[] = {"German_Germany.1252", "German", "de-DE", "de_DE"};
    bool changed = false;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            changed = true;
            break;
        }
    }
    // The conversion runs while the comma locale is active. The old locale is restored before the
    // skip and the check, so both ways out leave the process as it was found.
    std::string text = AsString(Real(-1234.5));
    std::setlocale(LC_ALL, saved.c_str());
    if (!changed)
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ("-1234.5", text);
}

TEST(DataConversion, IntegerKindAndBoolean)
{
    TData continued = Integer(0);
    // The continue bit shares the Kind byte with the kind itself, so a record carrying it no
    // longer compares as a plain integer.
    continued.Kind |= dkContinue;
    EXPECT_TRUE(IsIntegerKind(Integer(0)));
    EXPECT_FALSE(IsIntegerKind(continued));
    EXPECT_FALSE(IsIntegerKind(Text("1")));

    // Of the values tried here, integer 0 alone is false. Text "0", empty text, null and real 0.0
    // all count as true, so the test is not one for emptiness or zero in general.
    EXPECT_FALSE(AsBoolean(Integer(0)));
    EXPECT_TRUE(AsBoolean(Integer(-1)));
    EXPECT_TRUE(AsBoolean(Text("0")));
    EXPECT_TRUE(AsBoolean(Text("")));
    EXPECT_TRUE(AsBoolean(OfKind(dkNull)));
    EXPECT_TRUE(AsBoolean(Real(0.0)));
}

TEST(DataValue, ConstructorsClearLinksAndKeepOtherPayloads)
{
    TData other;
    TEventPoint point;
    TData d;
    MakeString(d, "kept");
    // Written directly so that several payloads are filled at once. MakeInteger must then change
    // the kind, its own field and the two links, and leave the text and the real alone.
    d.RealValue = 2.5;
    d.ContinueWith = &point;
    d.Next = &other;
    MakeInteger(d, 9);
    EXPECT_EQ(dkInteger, d.Kind);
    EXPECT_EQ(9, d.IntValue);
    EXPECT_EQ("kept", d.StrValue);
    EXPECT_EQ(2.5, d.RealValue);
    EXPECT_EQ(nullptr, d.ContinueWith);
    EXPECT_EQ(nullptr, d.Next);

    // Set again before each routine, because the one before has just cleared it.
    d.Next = &other;
    MakeReal(d, -1.0);
    EXPECT_EQ(dkReal, d.Kind);
    EXPECT_EQ(9, d.IntValue);
    EXPECT_EQ(nullptr, d.Next);

    d.Next = &other;
    MakeNull(d);
    EXPECT_EQ(dkNull, d.Kind);
    EXPECT_EQ(-1.0, d.RealValue);
    EXPECT_EQ(nullptr, d.Next);
}

TEST(DataValue, CopySharesTheChainButNotTheValue)
{
    TData tail = Integer(2);
    TData source = Text("one");
    // The tail lives on the stack, so Next is a plain link that does not own its target.
    source.Next = &tail;

    TData copy = source;
    EXPECT_EQ(&tail, copy.Next);
    copy.Kind = dkInteger;
    copy.StrValue += "!";
    // Goes through the shared link, so the source sees the 3 as well. The changes to kind and text
    // stay in the copy.
    copy.Next->IntValue = 3;

    EXPECT_EQ(dkString, source.Kind);
    EXPECT_EQ("one", source.StrValue);
    EXPECT_EQ(3, source.Next->IntValue);
}

TEST(Font, MakeFontRecFillsEveryField)
{
    TFontRec font = MakeFontRec("MS Sans Serif", 8, frBold | frItalic, 204, 0xFF00000F);
    EXPECT_EQ("MS Sans Serif", font.Name);
    EXPECT_EQ(8, font.Size);
    EXPECT_EQ(frBold | frItalic, font.Style);
    EXPECT_EQ(204, font.CharSet);
    // The colour is stored as given. A system colour is not resolved to its RGB value at this
    // point.
    EXPECT_EQ(0xFF00000Fu, font.Color);
}

struct CutCase { const char* text; char delimiter; const char* token; const char* rest; };

TEST(Helpers, CutToken)
{
    // Without a delimiter the token is the whole text and the text stays as it is: "Red" gives
    // "Red" and leaves "Red". "Red=" leaves an empty text instead, so a loop that cuts until
    // nothing is left ends only if the last token is followed by a delimiter.
    const CutCase cases[] = {
        {"Red=255", '=', "Red", "255"},
        {"Red=", '=', "Red", ""},
        {"Red", '=', "Red", "Red"},
        {"=255", '=', "", "255"},
        {"a=b=c", '=', "a", "b=c"},
        {"", '=', "", ""},
    };
    for (const auto& c : cases) {
        // CutToken shortens its argument, so each case works on its own copy, and the rest is
        // compared after the call.
        std::string text = c.text;
        EXPECT_EQ(c.token, CutToken(text, c.delimiter)) << c.text;
        EXPECT_EQ(c.rest, text) << c.text;
    }
}

}  // namespace
