/*
 * Copies bytes in and out of a vector at a shared position. Seeking and resizing keep that
 * position within 0..size, which Read relies on when it subtracts it from the size.
 */
#include "platform/MemoryStream.h"
#include <algorithm>
#include <cstring>

namespace zo {

size_t MemoryStream::Read(void* buffer, size_t count) {
    size_t n = std::min(count, data_.size() - position_);
    if (n) std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return n;
}

size_t MemoryStream::Write(const void* buffer, size_t count) {
    if (count == 0) return 0;
    // Existing bytes are overwritten in place; the vector grows only by the part past the end.
    if (position_ + count > data_.size()) data_.resize(position_ + count);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

size_t MemoryStream::Seek(long long offset, Origin origin) {
    long long base = origin == FromBeginning ? 0
                   : origin == FromCurrent   ? static_cast<long long>(position_)
                                             : static_cast<long long>(data_.size());
    // With 10 bytes, -3 from the end gives 7 and -20 gives 0.
    long long pos = std::max(0LL, std::min(base + offset, static_cast<long long>(data_.size())));
    position_ = static_cast<size_t>(pos);
    return position_;
}

void MemoryStream::SetSize(size_t size) {
    data_.resize(size);
    position_ = std::min(position_, size);
}

}  // namespace zo
