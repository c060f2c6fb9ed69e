// Growable in-memory byte stream with a current position.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zo {

class MemoryStream {
public:
    enum Origin { FromBeginning, FromCurrent, FromEnd };

    // Reads up to count bytes at the position; returns the number read.
    size_t Read(void* buffer, size_t count);
    // Writes at the position, growing the stream; returns count.
    size_t Write(const void* buffer, size_t count);
    // Moves the position (clamped to 0..Size); returns the new position.
    size_t Seek(long long offset, Origin origin = FromBeginning);
    size_t Position() const { return position_; }
    void SetPosition(size_t pos) { Seek(static_cast<long long>(pos)); }
    size_t Size() const { return data_.size(); }
    // Truncates or zero-extends; the position stays within the new size.
    void SetSize(size_t size);
    void Clear() { data_.clear(); position_ = 0; }
    const uint8_t* Memory() const { return data_.data(); }
    uint8_t* Memory() { return data_.data(); }

private:
    std::vector<uint8_t> data_;
    size_t position_ = 0;
};

}  // namespace zo
