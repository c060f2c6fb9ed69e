#pragma once
// A host for the preview plug-ins, as a form designer would be one: it loads
// a plug-in, keeps a property list in the designer's wire format and calls
// the exports through pointer types declared with the documented calling
// conventions. This file knows nothing of the plug-ins' own headers.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace preview {

#define PREVIEW_REGISTER __attribute__((regparm(3), stdcall))

// The boundary value record of DllInit, doWork and GetVar.
struct DllData {
    uint8_t ValueKind;
    uint8_t Undefined[3];
    const void* ValueAddr;
};
static_assert(sizeof(DllData) == 8, "DllData wire size");

// One property entry: a counted name and a pointer to the value.
struct PropEntry {
    const char* Name;
    const void* Value;
    uint8_t Unused[12];
};
static_assert(sizeof(PropEntry) == 20, "PropEntry wire size");

using HostProc = void (__cdecl*)(DllData* data, uint32_t index, void* userValue);
using ZoHostProc = void (PREVIEW_REGISTER*)(void* data, uint16_t index, uint32_t userValue);

using DrawProc = void (__cdecl*)(const PropEntry* list, uint32_t reserved, HDC dc);
using DllInitProc = void (__cdecl*)(HostProc eventProc, HostProc dataProc, void* userValue);
using DoWorkProc = void (__cdecl*)(DllData* data, uint32_t index);
using GetVarProc = void (__cdecl*)(DllData* data, uint32_t index);
using ZoDllInitProc = void (PREVIEW_REGISTER*)(ZoHostProc eventProc, ZoHostProc dataProc,
                                               uint32_t userValue, void** handle);
using ZoDoWorkProc = void (PREVIEW_REGISTER*)(void* data, uint16_t index, void* handle);
using ZoGetVarProc = void (PREVIEW_REGISTER*)(void* data, uint16_t index, void* handle);
using ZoPointsInfoProc = void (PREVIEW_REGISTER*)(uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d);
using ZoIconProc = void (PREVIEW_REGISTER*)(HICON* icon);

// A loaded plug-in and its exports (null when missing).
class Plugin {
public:
    explicit Plugin(const std::wstring& path);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    explicit operator bool() const { return module_ != nullptr; }
    HMODULE Module() const { return module_; }

    DrawProc Draw = nullptr;
    DllInitProc DllInit = nullptr;
    DoWorkProc doWork = nullptr;
    GetVarProc GetVar = nullptr;
    ZoDllInitProc zoDllInit = nullptr;
    ZoDoWorkProc zoDoWork = nullptr;
    ZoGetVarProc zoGetVar = nullptr;
    ZoPointsInfoProc zoPointsInfo = nullptr;
    ZoIconProc zoIcon = nullptr;

private:
    HMODULE module_ = nullptr;
};

// The designer's property list. Names are counted texts (reference count -1,
// character count, characters, zero byte); the list handed out ends with an
// entry whose name pointer is null.
class PropertyList {
public:
    void AddInteger(const std::string& name, int32_t value);
    // The value addresses a pointer to the text's characters (null: no text).
    void AddText(const std::string& name, const char* text);
    // Sets an existing name's integer, or adds it.
    void SetInteger(const std::string& name, int32_t value);
    const PropEntry* Entries();

private:
    struct Item {
        std::unique_ptr<char[]> Name;
        int32_t Integer = 0;
        std::string Text;
        const char* TextPointer = nullptr;
        bool IsText = false;
    };
    Item& Add(const std::string& name);
    std::vector<std::unique_ptr<Item>> items_;
    std::vector<PropEntry> entries_;
};

// The values a designer holds for a fresh control of each plug-in.
void AddRotoKnobDefaults(PropertyList& list);
void AddOvalKeyDefaults(PropertyList& list);

// A 32-bit top-down DIB section selected into a memory DC.
class MemoryBitmap {
public:
    MemoryBitmap(int width, int height, COLORREF fill);
    ~MemoryBitmap();
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    HDC DC() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // 0x00BBGGRR at (x, y); 0xFFFFFFFF outside.
    COLORREF At(int x, int y) const;
    // Pixels different from color inside the rectangle.
    int CountOther(const RECT& rect, COLORREF color) const;
    // The bounding box of the pixels that differ from color (empty if none).
    RECT Extent(COLORREF color) const;
    // Through GDI+'s PNG encoder (GDI+ must be started); false on failure.
    bool SavePng(const std::wstring& path) const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// "Z:" plus the path with backslashes: how Wine names a Unix absolute path.
std::wstring HostPath(const char* unixOrWindowsPath);

}  // namespace preview
