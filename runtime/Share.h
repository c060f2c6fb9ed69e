#pragma once
// Shared element runtime: the value carried on wires (TData), wire ends
// (TEventPoint), synchronous dispatch, the start list and small helpers.
//
// Bound procedures. A bound procedure is an object pointer plus a code
// pointer; it is "empty" (the point is unwired) exactly when the code part is
// null. Wiring is a plain copy of the small record. Input points and data
// suppliers are ordinary member functions
//     void doX(TData& data, uint16_t index);
// and a container binds one with a trampoline made by Bind:
//     label->onClick = BindPoint(0, Bind<&TZOLabel::doText>(label));
// Texts are std::string holding Windows-1251 bytes throughout the system.

#include <windows.h>

#include <cstdint>
#include <string>

struct TEventPoint;

// ---------------------------------------------------------------- values

constexpr uint8_t dkNull = 0;
constexpr uint8_t dkInteger = 1;
constexpr uint8_t dkString = 2;
constexpr uint8_t dkReal = 7;
constexpr uint8_t dkNoValue = 21;
// Bit 7 of Kind: the receiver asks the dispatcher to fire ContinueWith next.
constexpr uint8_t dkContinue = 0x80;

struct TData {
    uint8_t Kind = dkNull;
    int32_t IntValue = 0;
    std::string StrValue;
    double RealValue = 0.0;
    TEventPoint* ContinueWith = nullptr;  // not owned
    TData* Next = nullptr;                // next value of a chain, not owned
};

// Constructors work in place, clear ContinueWith and Next and leave the
// other payload fields alone.
void MakeNull(TData& data);
void MakeInteger(TData& data, int32_t value);
void MakeString(TData& data, const std::string& text);
void MakeReal(TData& data, double value);

int32_t AsInteger(const TData& data);
std::string AsString(const TData& data);
bool IsIntegerKind(const TData& data);
bool AsBoolean(const TData& data);

// ---------------------------------------------------------------- fonts

// Style bits of TFontRec.
constexpr uint8_t frBold = 1;
constexpr uint8_t frItalic = 2;
constexpr uint8_t frUnderline = 4;
constexpr uint8_t frStrikeOut = 8;

struct TFontRec {
    std::string Name;
    uint8_t Size = 0;     // points
    uint8_t Style = 0;    // fr* bits
    uint32_t Color = 0;   // 0x00BBGGRR, or 0xFF000000 + system colour index
    uint8_t CharSet = 0;  // Windows character set number
};

TFontRec MakeFontRec(const std::string& name, uint8_t size, uint8_t style,
                     uint8_t charSet, uint32_t color);
// Negative character height for a size in points at the screen's DPI.
int PointsToFontHeight(int points);

// ---------------------------------------------------------------- helpers

// Returns the text before the first delimiter and leaves what follows it in
// text; without a delimiter returns the whole text and leaves text as it was.
std::string CutToken(std::string& text, char delimiter);

// Modal "String-Debug" box with an OK button, owned by the application's
// current form, else its first form, else nobody.
void ShowDebugText(const std::string& text);

// ---------------------------------------------------------------- points

using TPointCode = void (*)(void* self, TData& data, uint16_t index);

struct TBoundProc {
    void* Obj = nullptr;
    TPointCode Code = nullptr;
    explicit operator bool() const { return Code != nullptr; }
};

struct TEventPoint {
    TBoundProc Target;
    uint16_t Index = 0;
};

// Bind<&T::doX>(obj): bound procedure calling obj->doX(data, index).
template <auto Method, typename T>
TBoundProc Bind(T* obj)
{
    TBoundProc proc;
    proc.Obj = obj;
    proc.Code = [](void* self, TData& data, uint16_t index) {
        (static_cast<T*>(self)->*Method)(data, index);
    };
    return proc;
}

TEventPoint BindPoint(uint16_t index, TBoundProc target);

// Sending. SendEvent lends the caller's record to the receivers; the others
// fire a private record.
void SendEvent(const TEventPoint& point, TData& data);
void SendEventCopy(const TEventPoint& point, const TData& data);
void SendInteger(const TEventPoint& point, int32_t value);
void SendString(const TEventPoint& point, const std::string& text);
void SendNull(const TEventPoint& point);

// Reading. data is the value that arrived at the input point being served;
// it stands in (and is consumed, one chain link per read) for an unwired
// source.
void PullPoint(TData& data, const TEventPoint& point);
int32_t PullInteger(const TEventPoint& point);
std::string PullString(TData& data, const TEventPoint& point, const std::string& def);
TData PullData(TData& data, const TEventPoint& point, const TData* def = nullptr);

// Process-wide dispatch switch; off at start-up.
void EnableDispatch();
void DisableDispatch();

// ---------------------------------------------------------------- start list

using TStartProc = void (*)(void* obj);

// True once the start list has been run.
extern bool Started;

void AddStartHandler(TStartProc proc, void* obj);
void RunStartHandlers();

// AddStartHandler<&T::Start>(obj): obj->Start() runs with the start list.
template <auto Method, typename T>
void AddStartHandler(T* obj)
{
    AddStartHandler([](void* self) { (static_cast<T*>(self)->*Method)(); }, obj);
}

// ---------------------------------------------------------------- message hooks

using TMessageHookCode = bool (*)(void* self, MSG& message, LRESULT& result);

struct TMessageHook {
    void* Obj = nullptr;
    TMessageHookCode Code = nullptr;
    explicit operator bool() const { return Code != nullptr; }
};

// BindHook<&T::Hook>(obj): hook calling obj->Hook(message, result).
template <auto Method, typename T>
TMessageHook BindHook(T* obj)
{
    TMessageHook hook;
    hook.Obj = obj;
    hook.Code = [](void* self, MSG& message, LRESULT& result) -> bool {
        return (static_cast<T*>(self)->*Method)(message, result);
    };
    return hook;
}

// False for an empty hook, otherwise the hook's answer.
bool CallMessageHook(MSG& message, LRESULT& result, const TMessageHook& hook);

// ---------------------------------------------------------------- plug-in paths
// Library paths with directory macros, used by the plug-ins' DLL caller
// (runtime/SharePaths.cpp).
#if ZO_PLUGIN
// 1-based position of the first occurrence of pattern at or after start, or 0
// (also for an empty pattern).
int PosFrom(const std::string& pattern, const std::string& text, int start);

// Vetoes single occurrences of ReplaceAll: (filter data, 1-based position).
using TReplaceFilter = bool (*)(void* filterData, int position);

// Replaces every occurrence in text, in place and case-sensitively; inserted
// text is never searched again.
void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement,
                TReplaceFilter filter = nullptr, void* filterData = nullptr);

// Replaces "%windir%", "%tmpdir%" and "%sysdir%" (lower case only) by the
// directory, always ending with one "\".
std::string ExpandPathMacros(const std::string& path);

// The expanded path; a path without a directory part (nothing up to a ":" or
// "\") is taken from the host program's directory.
std::string ResolvePath(const std::string& path);
#endif

// ================================================================ named image list
// Section kept by the image list's maintainers (runtime/ShareImages.cpp): the
// list of PNG streams that the oval keys take their pictures from.

#include <memory>
#include <vector>

namespace zo { class MemoryStream; }

// Ordered (name, PNG byte stream) entries. Names are compared byte for byte
// and need not be unique; the streams are not owned.
class TNamedImageList {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    void Add(const std::string& name, zo::MemoryStream* stream);
    const std::string& Name(int index) const { return entries_[index].Name; }
    // The first entry called name, or -1; an empty name matches no entry.
    int IndexOf(const std::string& name) const;
    // The stream of entry index, or null outside the list.
    zo::MemoryStream* Stream(int index) const;

private:
    struct Entry {
        std::string Name;
        zo::MemoryStream* Stream;
    };
    std::vector<Entry> entries_;
};

#if !ZO_PLUGIN
// The bytes of the program's resource of type 100 called name, positioned at
// 0; empty when there is no such resource.
std::unique_ptr<zo::MemoryStream> LoadResourceStream(const std::string& name);
// One entry per line of names (a line ends at CR, an LF right after it is
// skipped); entry i gets images[i], names past the last image get no stream.
std::unique_ptr<TNamedImageList> MakeImageList(const std::string& names,
                                               const std::vector<zo::MemoryStream*>& images);
#endif
