/*
 * Builds and converts TData values, carries them synchronously between wired points and keeps the
 * list of start handlers. All sending and reading passes through two function pointers that do
 * nothing until EnableDispatch is called; a value sent earlier is dropped, not queued. PullString
 * and PullData try the wired source first, then the default, then the incoming value, which is the
 * only one they consume.
 */
#include "runtime/Share.h"

#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Text.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

// ---------------------------------------------------------------- values

void MakeNull(TData& data)
{
    data.Kind = dkNull;
    data.ContinueWith = nullptr;
    data.Next = nullptr;
}

void MakeInteger(TData& data, int32_t value)
{
    MakeNull(data);
    data.Kind = dkInteger;
    data.IntValue = value;
}

void MakeString(TData& data, const std::string& text)
{
    MakeNull(data);
    data.Kind = dkString;
    data.StrValue = text;
}

void MakeReal(TData& data, double value)
{
    MakeNull(data);
    data.Kind = dkReal;
    data.RealValue = value;
}

namespace {

// Kind without the continuation bit.
uint8_t KindOf(const TData& data) { return data.Kind & ~dkContinue; }

// Optional sign, then digits up to the first non-digit; 32-bit arithmetic
// that wraps silently.
int32_t TextToInteger(const std::string& text)
{
    // Blanks are not skipped: "-12ab" gives -12, " 5" gives 0, and "4294967297" wraps to 1.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + uint32_t(text[i] - '0');
    if (negative)
        value = 0u - value;
    return int32_t(value);
}

// Nearest integer, halves to the even neighbour, independent of the FPU's
// rounding mode. Values beyond the 64-bit range (and NaN) give 0; the rest
// wrap to 32 bits like the text conversion.
int32_t RoundToInteger(double value)
{
    // Written as a negated comparison so that NaN fails it too. The limit lies just below 2^63,
    // which keeps the 64-bit cast below defined.
    if (!(std::fabs(value) < 9.2e18))
        return 0;
    double whole = std::floor(value);
    double fraction = value - whole;
    // 2.5 has the even floor 2 and stays 2; 3.5 becomes 4; -2.5 has the floor -3, which is odd,
    // and becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return int32_t(uint32_t(uint64_t(int64_t(whole))));
}

// to_chars never consults the locale, so the separator is always ".".
std::string RealToText(double value)
{
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0.0)
        return "0";
    char buffer[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as "0.3".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::string IntegerToText(int32_t value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

int32_t AsInteger(const TData& data)
{
    switch (KindOf(data)) {
    case dkInteger: return data.IntValue;
    case dkString: return TextToInteger(data.StrValue);
    case dkReal: return RoundToInteger(data.RealValue);
    default: return 0;
    }
}

std::string AsString(const TData& data)
{
    switch (KindOf(data)) {
    case dkInteger: return IntegerToText(data.IntValue);
    case dkString: return data.StrValue;
    case dkReal: return RealToText(data.RealValue);
    default: return std::string();
    }
}

// Compares the raw Kind, so an integer with the continuation bit set does not count, although
// AsInteger still reads it.
bool IsIntegerKind(const TData& data) { return data.Kind == dkInteger; }

// Only the integer 0 is false; null, an empty text and the real 0.0 are all true.
bool AsBoolean(const TData& data) { return !(KindOf(data) == dkInteger && data.IntValue == 0); }

// ---------------------------------------------------------------- fonts

TFontRec MakeFontRec(const std::string& name, uint8_t size, uint8_t style,
                     uint8_t charSet, uint32_t color)
{
    TFontRec font;
    font.Name = name;
    font.Size = size;
    font.Style = style;
    font.Color = color;
    font.CharSet = charSet;
    return font;
}

int PointsToFontHeight(int points)
{
    // Read once and kept. Without a screen DC it stays 0, the result is 0 and the next call tries
    // again.
    static int screenDpi = 0;
    if (screenDpi == 0) {
        HDC screen = GetDC(nullptr);
        if (screen) {
            screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
        }
    }
    // Adding 36, half of 72, rounds to the nearest pixel: 10 points at 96 DPI give 996 / -72, cut
    // to -13.
    return (points * screenDpi + 36) / -72;
}

// ---------------------------------------------------------------- helpers

std::string CutToken(std::string& text, char delimiter)
{
    // "a;b" yields "a" and leaves "b". The last token is not removed, so a caller's loop needs its
    // own end test.
    size_t at = text.find(delimiter);
    if (at == std::string::npos)
        return text;
    std::string token = text.substr(0, at);
    text.erase(0, at + 1);
    return token;
}

namespace {

HWND DebugBoxOwner()
{
    zo::Application* app = zo::Application::Current();
    if (!app)
        return nullptr;
    zo::Control* form = app->CurrentForm();
    if (!form)
        form = app->FirstForm();
    return form ? form->Handle() : nullptr;
}

}  // namespace

void ShowDebugText(const std::string& text)
{
    MessageBoxW(DebugBoxOwner(), zo::Widen1251(text).c_str(), L"String-Debug", MB_OK);
}

// ---------------------------------------------------------------- points

TEventPoint BindPoint(uint16_t index, TBoundProc target)
{
    TEventPoint point;
    point.Target = target;
    point.Index = index;
    return point;
}

namespace {

using TDispatcher = void (*)(const TEventPoint& point, TData& data);

void NoDispatch(const TEventPoint&, TData&) {}

// Calls the target, then keeps firing the points a receiver asks for through
// the continuation bit, so long chains do not deepen the call stack.
void SendDispatch(const TEventPoint& point, TData& data)
{
    const TEventPoint* current = &point;
    while (current && current->Target) {
        current->Target.Code(current->Target.Obj, data, current->Index);
        if (!(data.Kind & dkContinue))
            return;
        // Cleared before the next point fires, or a receiver that does not ask again would be
        // fired endlessly. Receivers must set the bit after any Make call, since those reset Kind
        // and ContinueWith.
        data.Kind &= ~dkContinue;
        current = data.ContinueWith;
    }
}

// Fires a single target and does not follow the continuation bit.
void ReadDispatch(const TEventPoint& point, TData& data)
{
    if (point.Target)
        point.Target.Code(point.Target.Obj, data, point.Index);
}

TDispatcher sendDispatcher = NoDispatch;
TDispatcher readDispatcher = NoDispatch;

// The incoming value stood in for an unwired source: move on to the next
// value of its chain, or leave nothing.
void ConsumeIncoming(TData& data)
{
    // The copy brings its own Next along, so reads of a chain 1, 2, 3 yield 1, 2, 3 and then null.
    if (data.Next)
        data = TData(*data.Next);
    else
        data.Kind = dkNull;
}

}  // namespace

void EnableDispatch()
{
    sendDispatcher = SendDispatch;
    readDispatcher = ReadDispatch;
}

void DisableDispatch()
{
    sendDispatcher = NoDispatch;
    readDispatcher = NoDispatch;
}

void SendEvent(const TEventPoint& point, TData& data) { sendDispatcher(point, data); }

void SendEventCopy(const TEventPoint& point, const TData& data)
{
    // Receivers may change the copy freely, but its ContinueWith and Next still point to the same
    // objects as the caller's.
    TData copy(data);
    sendDispatcher(point, copy);
}

void SendInteger(const TEventPoint& point, int32_t value)
{
    TData data;
    MakeInteger(data, value);
    sendDispatcher(point, data);
}

void SendString(const TEventPoint& point, const std::string& text)
{
    TData data;
    MakeString(data, text);
    sendDispatcher(point, data);
}

void SendNull(const TEventPoint& point)
{
    TData data;
    MakeNull(data);
    sendDispatcher(point, data);
}

void PullPoint(TData& data, const TEventPoint& point)
{
    if (point.Target)
        readDispatcher(point, data);
    else
        data.Kind = dkNoValue;
}

int32_t PullInteger(const TEventPoint& point)
{
    TData data;
    MakeNull(data);
    readDispatcher(point, data);
    return AsInteger(data);
}

std::string PullString(TData& data, const TEventPoint& point, const std::string& def)
{
    if (point.Target) {
        TData answer;
        MakeNull(answer);
        readDispatcher(point, answer);
        // A source answering dkNoValue is treated like an unwired one. With dispatch off the
        // answer stays null, which gives an empty text and not the default.
        if (answer.Kind != dkNoValue)
            return AsString(answer);
    }
    // A default that is used leaves the incoming value unconsumed for the next read.
    if (!def.empty() || data.Kind == dkNull)
        return def;
    std::string text = AsString(data);
    ConsumeIncoming(data);
    return text;
}

TData PullData(TData& data, const TEventPoint& point, const TData* def)
{
    if (point.Target) {
        TData answer;
        MakeNull(answer);
        readDispatcher(point, answer);
        // The answer is returned as a single value, cut from any chain the source had linked.
        answer.Next = nullptr;
        if (answer.Kind != dkNoValue)
            return answer;
    }
    // A default of kind null counts as no default.
    if (def && def->Kind != dkNull)
        return *def;
    TData result(data);
    result.Next = nullptr;
    // A null value ends its chain here: without this, ConsumeIncoming would move on to the next
    // link.
    if (data.Kind == dkNull)
        data.Next = nullptr;
    ConsumeIncoming(data);
    return result;
}

// ---------------------------------------------------------------- start list

bool Started = false;

namespace {
std::vector<std::pair<TStartProc, void*>> startList;
}

void AddStartHandler(TStartProc proc, void* obj) { startList.emplace_back(proc, obj); }

void RunStartHandlers()
{
    // The length is re-read after every call: handlers added meanwhile run
    // in the same pass.
    for (size_t i = 0; i < startList.size(); ++i) {
        // Copied, because a handler that adds another may make the vector move its entries.
        auto entry = startList[i];
        entry.first(entry.second);
    }
    startList.clear();
    // Set last, so handlers still see false while they run.
    Started = true;
}

// ---------------------------------------------------------------- message hooks

bool CallMessageHook(MSG& message, LRESULT& result, const TMessageHook& hook)
{
    return hook ? hook.Code(hook.Obj, message, result) : false;
}
