// TByteReader: a whole model file held in memory and read front to back as
// little-endian numbers. A read never leaves the buffer: a number that does not fit
// in what is left gives 0 and the position stops at the end, as the platform's
// streams do, so callers check Left() to spot a short file.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/stream.h"

class TByteReader {
  public:
    TByteReader() = default;

    // The whole file, read in one go; none when it cannot be opened. The buffer is
    // not cleared first: the read fills it, and a large model would be written twice.
    static std::optional<TByteReader> Load(const std::string& file) {
        auto stream = ReadFile(file);
        if (!stream) return std::nullopt;
        TByteReader reader;
        const int size = std::max(stream->Size(), 0);
        // new[] without an initialiser leaves the bytes as they are (the browser
        // build's C++ library has no make_unique_for_overwrite).
        reader.bytes_.reset(new std::uint8_t[static_cast<std::size_t>(std::max(size, 1))]);
        reader.size_ = std::max(stream->Read(reader.bytes_.get(), size), 0);
        return reader;
    }

    int Pos() const { return pos_; }
    int Size() const { return size_; }
    int Left() const { return Size() - pos_; }
    bool AtEnd() const { return pos_ >= Size(); }
    void Skip(int count) { pos_ += count < Left() ? count : Left(); }
    void Seek(int position) { pos_ = std::clamp(position, 0, Size()); }

    // Up to count bytes from the position, which does not move; the view lasts as
    // long as the reader.
    std::string_view Peek(int count) const {
        const int n = std::clamp(count, 0, Left());
        return {reinterpret_cast<const char*>(bytes_.get()) + pos_, static_cast<std::size_t>(n)};
    }
    std::uint8_t PeekByte(int offset) const {
        return offset < Left() ? bytes_[static_cast<std::size_t>(pos_ + offset)] : 0;
    }

    int ReadByte() { return static_cast<int>(ReadLittleEndian(1)); }
    int ReadShort() { return static_cast<int>(ReadLittleEndian(2)); } // unsigned
    std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadLittleEndian(4)); }
    float ReadFloat() {
        const std::uint32_t bits = ReadLittleEndian(4);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

  private:
    std::uint32_t ReadLittleEndian(int count) {
        if (Left() < count) {
            pos_ = Size();
            return 0;
        }
        const std::uint8_t* b = bytes_.get() + pos_;
        pos_ += count;
        std::uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = value << 8 | b[i];
        return value;
    }

    std::unique_ptr<std::uint8_t[]> bytes_;
    int size_ = 0, pos_ = 0;
};
