/*
 * Loads a plug-in, lays out named values in the form its Draw export takes, and supplies a memory
 * bitmap that can be read pixel by pixel or saved as PNG. The caller brings the classes together
 * by passing the array from PropertyList::Entries and the DC of a MemoryBitmap to Plugin::Draw.
 * That array points into storage the list owns, so the list must stay alive and unchanged during
 * the call.
 */
#include "PreviewHost.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstring>

namespace preview {

namespace {

// A name the module does not export gives null. The cast is unchecked, so T must match the
// export's real signature and calling convention.
template <typename T>
T Export(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(GetProcAddress(module, name));
}

}  // namespace

Plugin::Plugin(const std::wstring& path) : module_(LoadLibraryW(path.c_str()))
{
    if (!module_)
        return;
    Draw = Export<DrawProc>(module_, "Draw");
    DllInit = Export<DllInitProc>(module_, "DllInit");
    doWork = Export<DoWorkProc>(module_, "doWork");
    GetVar = Export<GetVarProc>(module_, "GetVar");
    zoDllInit = Export<ZoDllInitProc>(module_, "_zo_DllInit");
    zoDoWork = Export<ZoDoWorkProc>(module_, "_zo_doWork");
    zoGetVar = Export<ZoGetVarProc>(module_, "_zo_GetVar");
    zoPointsInfo = Export<ZoPointsInfoProc>(module_, "_zo_PointsInfo");
    zoIcon = Export<ZoIconProc>(module_, "_zo_Icon");
}

Plugin::~Plugin()
{
    if (module_)
        FreeLibrary(module_);
}

PropertyList::Item& PropertyList::Add(const std::string& name)
{
    // The Item lives on the heap, so the returned reference and pointers into the item stay valid
    // when items_ grows.
    auto item = std::make_unique<Item>();
    // The name is stored as reference count -1, length, characters and zero byte. "Max" takes 8 +
    // 3 + 1 = 12 bytes, and readers get a pointer to byte 8, with the count and length just before
    // it.
    const int32_t header[2] = {-1, static_cast<int32_t>(name.size())};
    item->Name.reset(new char[sizeof header + name.size() + 1]);
    std::memcpy(item->Name.get(), header, sizeof header);
    std::memcpy(item->Name.get() + sizeof header, name.c_str(), name.size() + 1);
    items_.push_back(std::move(item));
    return *items_.back();
}

void PropertyList::AddInteger(const std::string& name, int32_t value) { Add(name).Integer = value; }

void PropertyList::AddText(const std::string& name, const char* text)
{
    Item& item = Add(name);
    item.IsText = true;
    if (text) {
        item.Text = text;
        item.TextPointer = item.Text.c_str();
    }
}

void PropertyList::SetInteger(const std::string& name, int32_t value)
{
    for (auto& item : items_)
        if (!item->IsText && name == item->Name.get() + 8) {
            item->Integer = value;
            return;
        }
    AddInteger(name, value);
}

const PropEntry* PropertyList::Entries()
{
    // The extra zeroed entry ends the list with a null name. Refilling the vector makes an array
    // from an earlier call unusable.
    entries_.assign(items_.size() + 1, PropEntry{});
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = *items_[i];
        entries_[i].Name = item.Name.get() + 8;
        entries_[i].Value = item.IsText ? static_cast<const void*>(&item.TextPointer)
                                        : static_cast<const void*>(&item.Integer);
    }
    return entries_.data();
}

void AddRotoKnobDefaults(PropertyList& list)
{
    list.AddInteger("Width", 60);
    list.AddInteger("Height", 60);
    list.AddInteger("Color", static_cast<int32_t>(0xFF00000F));
    list.AddInteger("Max", 100);
    list.AddInteger("Min", 0);
    list.AddInteger("Position", 0);
    list.AddInteger("TickColor", 0x808080);
    list.AddInteger("TickSize", 7);
    list.AddInteger("PointerColor", 0x0000FF);
    list.AddInteger("PointerShape", 1);
    list.AddInteger("PointerSize", 30);
    list.AddInteger("ButtonEdge", 20);
}

void AddOvalKeyDefaults(PropertyList& list)
{
    list.AddInteger("Width", 123);
    list.AddInteger("Height", 69);
    list.AddText("Caption", "Push");
}

MemoryBitmap::MemoryBitmap(int width, int height, COLORREF fill) : width_(width), height_(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // The negative height puts the top row first, which At relies on when it computes y * width_ +
    // x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    if (!bits_)
        width_ = height_ = 0;
    old_ = SelectObject(dc_, bitmap_);
    // COLORREF keeps red in the low byte, while the bitmap keeps blue there: 0x0000FF becomes
    // 0xFF0000.
    const uint32_t pixel = (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    for (int i = 0; i < width * height; ++i)
        bits_[i] = pixel;
}

MemoryBitmap::~MemoryBitmap()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    if (old_)
        SelectObject(dc_, old_);
    if (bitmap_)
        DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF MemoryBitmap::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0xFFFFFFFF;
    // GDI may hold drawing calls back in a batch; the flush finishes them before the bits are read
    // directly.
    GdiFlush();
    const uint32_t p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int MemoryBitmap::CountOther(const RECT& rect, COLORREF color) const
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (At(x, y) != color)
                ++count;
    return count;
}

RECT MemoryBitmap::Extent(COLORREF color) const
{
    // The box starts inside out, so the first differing pixel sets all four sides: one at 3, 4
    // gives {3, 4, 4, 5}. With none, right stays 0 and the box is emptied below.
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) != color) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.right <= box.left)
        box = RECT{0, 0, 0, 0};
    return box;
}

bool MemoryBitmap::SavePng(const std::wstring& path) const
{
    // image/png
    const CLSID pngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    GdiFlush();
    Gdiplus::GpBitmap* image = nullptr;
    // The image uses bits_ in place, and the format ignores the fourth byte, so a 0 there does not
    // make the picture transparent.
    if (Gdiplus::DllExports::GdipCreateBitmapFromScan0(width_, height_, width_ * 4, PixelFormat32bppRGB,
                                                        reinterpret_cast<BYTE*>(bits_), &image) != Gdiplus::Ok)
        return false;
    Gdiplus::GpStatus status = Gdiplus::DllExports::GdipSaveImageToFile(image, path.c_str(), &pngEncoder, nullptr);
    Gdiplus::DllExports::GdipDisposeImage(image);
    return status == Gdiplus::Ok;
}

std::wstring HostPath(const char* path)
{
    // "/tmp/a.png" becomes "Z:\tmp\a.png"; a relative path gets no drive.
    std::wstring result;
    if (path[0] == '/')
        result = L"Z:";
    for (const char* p = path; *p; ++p)
        result += *p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return result;
}

}  // namespace preview
