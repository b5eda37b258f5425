// File streams: little-endian binary reads and a line-oriented write stream.
// Reads past the end of a stream yield 0 (or an empty string) and never fail.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class TStream {
  public:
    ~TStream();
    static std::shared_ptr<TStream> OpenRead(const std::string& path);
    static std::shared_ptr<TStream> OpenWrite(const std::string& path);

    int ReadByte();                     // 0..255
    int ReadShort();                    // unsigned 16-bit
    int ReadInt();                      // signed 32-bit
    float ReadFloat();                  // IEEE single
    std::string ReadString(int length); // exactly length bytes (fewer at the end)
    std::string ReadLine();             // up to a newline, which is dropped
    int Read(void* buffer, int count);  // bytes actually read

    void WriteByte(int value);
    void WriteShort(int value);
    void WriteInt(int value);
    void WriteFloat(float value);
    void WriteString(const std::string& text);
    void WriteLine(const std::string& text);

    int Seek(int position); // clamped to 0..Size(); returns the new position
    int Pos() const;
    int Size() const;
    bool Eof() const;
    void Close();

  private:
    TStream(std::FILE* file, bool writable, int size = 0);
    void WriteBytes(const void* data, int count);
    std::FILE* file_;
    bool writable_;
    int size_ = 0;
    int pos_ = 0;
};

using StreamPtr = std::shared_ptr<TStream>;

StreamPtr ReadFile(const std::string& path);  // none when it cannot be opened
StreamPtr WriteFile(const std::string& path); // created or truncated
void CloseFile(const StreamPtr& stream);
