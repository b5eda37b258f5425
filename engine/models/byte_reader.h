// TByteReader: a whole model file held in memory and read front to back as
// little-endian numbers. A read never leaves the buffer: a number that does not fit
// in what is left gives 0 and the position stops at the end, as the platform's
// streams do, so callers check Left() to spot a short file.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"

class TByteReader {
  public:
    explicit TByteReader(std::vector<std::uint8_t> bytes = {}) : bytes_(std::move(bytes)) {}

    // The whole file, read in one go; none when it cannot be opened.
    static std::optional<TByteReader> Load(const std::string& file) {
        auto stream = ReadFile(file);
        if (!stream) return std::nullopt;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream->Size()));
        bytes.resize(static_cast<std::size_t>(stream->Read(bytes.data(), stream->Size())));
        return TByteReader(std::move(bytes));
    }

    int Pos() const { return pos_; }
    int Size() const { return static_cast<int>(bytes_.size()); }
    int Left() const { return Size() - pos_; }
    bool AtEnd() const { return pos_ >= Size(); }
    void Skip(int count) { pos_ += count < Left() ? count : Left(); }
    void Seek(int position) { pos_ = std::clamp(position, 0, Size()); }

    // Up to count bytes from the position, which does not move; the view lasts as
    // long as the reader.
    std::string_view Peek(int count) const {
        const int n = std::clamp(count, 0, Left());
        return {reinterpret_cast<const char*>(bytes_.data()) + pos_, static_cast<std::size_t>(n)};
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
        const std::uint8_t* b = bytes_.data() + pos_;
        pos_ += count;
        std::uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = value << 8 | b[i];
        return value;
    }

    std::vector<std::uint8_t> bytes_;
    int pos_ = 0;
};
