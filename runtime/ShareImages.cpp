// The named image list and the loading of the PNG resources it is built from.
#include "runtime/Share.h"

#include "platform/MemoryStream.h"
#include "platform/StringList.h"

// Keeps only the pointer, so the stream must live as long as the list uses it. A null stream is
// accepted and marks a name without a picture.
void TNamedImageList::Add(const std::string& name, zo::MemoryStream* stream)
{
    entries_.push_back({name, stream});
}

int TNamedImageList::IndexOf(const std::string& name) const
{
    if (name.empty())
        return -1;
    // Of several entries with the same name, the later ones can be reached only by index.
    for (int i = 0; i < Count(); ++i)
        if (entries_[i].Name == name)
            return i;
    return -1;
}

zo::MemoryStream* TNamedImageList::Stream(int index) const
{
    return index >= 0 && index < Count() ? entries_[index].Stream : nullptr;
}

#if !ZO_PLUGIN
std::unique_ptr<zo::MemoryStream> LoadResourceStream(const std::string& name)
{
    auto stream = std::make_unique<zo::MemoryStream>();
    const HMODULE module = GetModuleHandleA(nullptr);
    if (HRSRC info = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(100))) {
        const HGLOBAL data = LoadResource(module, info);
        const void* bytes = data ? LockResource(data) : nullptr;
        // Resource memory belongs to the module, so the bytes are copied and nothing is freed
        // here.
        if (bytes)
            stream->Write(bytes, SizeofResource(module, info));
    }
    // Rewinds after the write, so that reading starts at the first byte.
    stream->Seek(0);
    return stream;
}

std::unique_ptr<TNamedImageList> MakeImageList(const std::string& names,
                                               const std::vector<zo::MemoryStream*>& images)
{
    zo::StringList lines;
    lines.SetText(names);
    auto list = std::make_unique<TNamedImageList>();
    // Three names with two images give the third entry a null stream; surplus images are ignored.
    for (int i = 0; i < lines.Count(); ++i)
        list->Add(lines[i], i < static_cast<int>(images.size()) ? images[i] : nullptr);
    return list;
}
#endif
