// previewhost: draws a plug-in's preview into a memory bitmap and saves it as
// a PNG file.
//
//   previewhost <plugin.dll> <out.png> [--bg=0xBBGGRR] [Name=Value ...]
//
// The list starts with the given values (an earlier entry wins), followed by
// the values of a fresh control of the plug-in, so every name is present.
// Values are integers (decimal or 0x hex, negative allowed); "Caption" is a
// text. The bitmap is Width x Height for an oval key and Width x Width for a
// knob, which is always square.

#include "PreviewHost.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool ParseInteger(const std::string& text, int32_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (*end != '\0')
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool IsOvalKey(std::string path)
{
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path.find("ovalkey") != std::string::npos;
}

int Usage()
{
    std::fprintf(stderr, "usage: previewhost <plugin.dll> <out.png> [--bg=0xBBGGRR] [Name=Value ...]\n");
    return 1;
}

int Run(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const bool ovalKey = IsOvalKey(argv[1]);
    preview::PropertyList list;
    int32_t background = 0xFFFFFF;
    int32_t width = ovalKey ? 123 : 60;
    int32_t height = ovalKey ? 69 : 60;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--bg=", 0) == 0) {
            if (!ParseInteger(arg.substr(5), background))
                return Usage();
            continue;
        }
        size_t eq = arg.find('=');
        if (eq == std::string::npos)
            return Usage();
        std::string name = arg.substr(0, eq), text = arg.substr(eq + 1);
        int32_t value = 0;
        if (name == "Caption") {
            list.AddText(name, text.c_str());
        } else if (ParseInteger(text, value)) {
            list.AddInteger(name, value);
            if (name == "Width")
                width = value;
            else if (name == "Height")
                height = value;
        } else {
            std::fprintf(stderr, "previewhost: %s is not an integer\n", arg.c_str());
            return 1;
        }
    }
    if (ovalKey)
        preview::AddOvalKeyDefaults(list);
    else
        preview::AddRotoKnobDefaults(list);

    preview::Plugin plugin(preview::HostPath(argv[1]));
    if (!plugin || !plugin.Draw) {
        std::fprintf(stderr, "previewhost: cannot load %s\n", argv[1]);
        return 2;
    }
    const int bitmapWidth = std::clamp(width, 1, 4096);
    const int bitmapHeight = std::clamp(ovalKey ? height : width, 1, 4096);
    preview::MemoryBitmap bitmap(bitmapWidth, bitmapHeight, static_cast<COLORREF>(background));
    plugin.Draw(list.Entries(), 0, bitmap.DC());
    if (!bitmap.SavePng(preview::HostPath(argv[2]))) {
        std::fprintf(stderr, "previewhost: cannot write %s\n", argv[2]);
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int rc = Run(argc, argv);
    Gdiplus::GdiplusShutdown(token);
    return rc;
}
