// TByteReader: a whole model file held in memory and read front to back as
// little-endian numbers. A read never leaves the buffer: past the end it gives 0
// and the position stops at the end, so callers check Left() to spot a short file.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class TByteReader {
  public:
    explicit TByteReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    int Pos() const { return pos_; }
    int Size() const { return static_cast<int>(bytes_.size()); }
    int Left() const { return Size() - pos_; }
    bool AtEnd() const { return pos_ >= Size(); }
    void Skip(int count) { pos_ += count < Left() ? count : Left(); }

    // Up to count bytes from the position, which does not move; the view lasts as
    // long as the reader.
    std::string_view Peek(int count) const {
        const int n = count < Left() ? count : Left();
        return {reinterpret_cast<const char*>(bytes_.data()) + pos_, static_cast<std::size_t>(n)};
    }
    std::uint8_t PeekByte(int offset) const {
        return offset < Left() ? bytes_[static_cast<std::size_t>(pos_ + offset)] : 0;
    }

    std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadWord()); }
    float ReadFloat() {
        const std::uint32_t bits = ReadWord();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

  private:
    std::uint32_t ReadWord() {
        if (Left() < 4) {
            pos_ = Size();
            return 0;
        }
        const std::uint8_t* b = bytes_.data() + pos_;
        pos_ += 4;
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }

    std::vector<std::uint8_t> bytes_;
    int pos_ = 0;
};
