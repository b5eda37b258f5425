// File streams over stdio. The stream keeps its own position and size so that a
// read past the end is detected before touching the file and yields 0.
#include "stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
// The size of a regular file, or -1 for anything else (a directory, a device).
long long RegularFileSize(std::FILE* file) {
    struct stat info {};
    // The size comes from the opened file's descriptor; a directory or device gives -1, and
    // OpenRead refuses it.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return info.st_size;
}

// Bytes are assembled one by one so the value does not depend on the host's byte order.
uint32_t LittleEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    // Built from the last byte down: bytes 34 12 give 0x1234.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}
} // namespace

TStream::TStream(std::FILE* file, bool writable, int size)
    : file_(file), writable_(writable), size_(size) {}

TStream::~TStream() { Close(); }

std::shared_ptr<TStream> TStream::OpenRead(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    const long long size = RegularFileSize(file);
    if (size < 0) {
        std::fclose(file);
        return nullptr;
    }
    // Positions are int, so bytes past INT_MAX cannot be reached.
    const int clamped = static_cast<int>(std::min<long long>(size, INT_MAX));
    return std::shared_ptr<TStream>(new TStream(file, false, clamped));
}

std::shared_ptr<TStream> TStream::OpenWrite(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return nullptr;
    // A write stream starts at size 0 and grows as writes pass its end.
    return std::shared_ptr<TStream>(new TStream(file, true));
}

int TStream::Read(void* buffer, int count) {
    if (!file_ || writable_ || count <= 0) return 0;
    // Reads stop at size_ without calling fread; pos_ advances only by what fread returned.
    const int wanted = std::min(count, size_ - pos_);
    if (wanted <= 0) return 0;
    const int got = static_cast<int>(std::fread(buffer, 1, wanted, file_));
    pos_ += got;
    return got;
}

int TStream::ReadByte() {
    uint8_t byte = 0;
    // A read at the end gives 0, the same as a 0 byte.
    return Read(&byte, 1) == 1 ? byte : 0;
}

int TStream::ReadShort() {
    uint8_t bytes[2] = {};
    // Unsigned: bytes FF FF give 65535.
    return Read(bytes, 2) == 2 ? static_cast<int>(LittleEndian(bytes, 2)) : 0;
}

int TStream::ReadInt() {
    uint8_t bytes[4] = {};
    return Read(bytes, 4) == 4 ? static_cast<int>(LittleEndian(bytes, 4)) : 0;
}

float TStream::ReadFloat() {
    uint8_t bytes[4] = {};
    if (Read(bytes, 4) != 4) return 0.0f;
    const uint32_t bits = LittleEndian(bytes, 4);
    float value;
    // memcpy reinterprets the bits as the float they encode.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string TStream::ReadString(int length) {
    if (length <= 0) return {};
    // The buffer is no larger than what remains: with 10 bytes left, a length of 100 reads 10.
    std::string text(std::min(length, std::max(size_ - pos_, 0)), '\0');
    text.resize(Read(text.data(), static_cast<int>(text.size())));
    return text;
}

std::string TStream::ReadLine() {
    std::string line;
    uint8_t byte = 0;
    // The end of the stream also ends a line; a carriage return before the newline is kept.
    while (Read(&byte, 1) == 1 && byte != '\n')
        line.push_back(static_cast<char>(byte));
    return line;
}

void TStream::WriteBytes(const void* data, int count) {
    if (!file_ || !writable_ || count <= 0) return;
    // pos_ moves by the bytes actually written, and size_ keeps the furthest position reached.
    pos_ += static_cast<int>(std::fwrite(data, 1, count, file_));
    size_ = std::max(size_, pos_);
}

void TStream::WriteByte(int value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    WriteBytes(&byte, 1);
}

void TStream::WriteShort(int value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    WriteBytes(bytes, 2);
}

void TStream::WriteInt(int value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    WriteBytes(bytes, 4);
}

void TStream::WriteFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The float's bit pattern goes out low byte first, as ReadFloat reads it back.
    WriteInt(static_cast<int>(bits));
}

void TStream::WriteString(const std::string& text) {
    WriteBytes(text.data(), static_cast<int>(text.size()));
}

void TStream::WriteLine(const std::string& text) { WriteString(text + "\n"); }

int TStream::Seek(int position) {
    if (!file_) return pos_;
    // On a write stream size_ is the bytes written so far; pos_ changes only when fseek succeeds.
    const int target = std::clamp(position, 0, size_);
    if (std::fseek(file_, target, SEEK_SET) == 0) pos_ = target;
    return pos_;
}

int TStream::Pos() const { return pos_; }

int TStream::Size() const { return size_; }

bool TStream::Eof() const { return pos_ >= size_; }

void TStream::Close() {
    // Calling it twice is harmless; afterwards reads give 0, writes are dropped and Seek returns
    // the old position.
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
}

std::shared_ptr<TStream> ReadFile(const std::string& path) { return TStream::OpenRead(path); }

std::shared_ptr<TStream> WriteFile(const std::string& path) { return TStream::OpenWrite(path); }

void CloseFile(const std::shared_ptr<TStream>& stream) {
    // Only the file closes; the stream object lives on while any shared_ptr holds it.
    if (stream) stream->Close();
}
