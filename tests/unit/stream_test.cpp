// File streams: little-endian reads of every width, reads at and past the end,
// seek clamping, and a written file read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/stream.h"

namespace fs = std::filesystem;

namespace {
// Each test gets its own directory, named from gtest's random seed and the test's name, so tests
// running side by side never share a data file; TearDown removes the directory and everything
// written into it.
class StreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("vantor_stream_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every call writes the same data.bin in dir_, so a second call replaces the first file; the
    // returned path is what ReadFile should be given.
    std::string WriteBytes(const std::vector<uint8_t>& bytes) {
        const std::string path = (dir_ / "data.bin").string();
        // The temporary ofstream is closed at the end of this statement, so the whole file is on
        // disk before the test opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    fs::path dir_;
};

TEST_F(StreamTest, ReadsLittleEndianValues) {
    // Traced layout: 0x7F is the byte; 34 12 read little-endian is 0x1234; FE FF FF FF is
    // 0xFFFFFFFE, which is -2 as a signed int; 00 00 80 3F is the IEEE-754 pattern 0x3F800000,
    // 1.0f; then "hi\n" and "x", 15 bytes in all.
    auto stream = ReadFile(WriteBytes(
        {0x7F, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 'h', 'i', '\n', 'x'}));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 15);
    EXPECT_EQ(stream->ReadByte(), 0x7F);
    EXPECT_EQ(stream->ReadShort(), 0x1234);
    EXPECT_EQ(stream->ReadInt(), -2);
    EXPECT_FLOAT_EQ(stream->ReadFloat(), 1.0f);
    EXPECT_EQ(stream->ReadLine(), "hi");
    // Position 14 is 11 bytes of numbers plus "hi" and its newline: ReadLine consumes the newline
    // but leaves it out of the result.
    EXPECT_EQ(stream->Pos(), 14);
    EXPECT_FALSE(stream->Eof());
    // ReadString(5) with one byte left returns that one byte instead of failing, and leaves the
    // stream at its end.
    EXPECT_EQ(stream->ReadString(5), "x");
    EXPECT_TRUE(stream->Eof());
}

TEST_F(StreamTest, ShortIsUnsigned) {
    auto stream = ReadFile(WriteBytes({0xFF, 0xFF}));
    // Read as a signed 16-bit value, FF FF would be -1; 65535 shows that ReadShort zero-extends.
    EXPECT_EQ(stream->ReadShort(), 65535);
}

// Each read is tried with one byte fewer than it needs, and again at the very end.
TEST_F(StreamTest, ReadsPastTheEndYieldZero) {
    // width is the number of bytes a read needs. The file holds width - 1 bytes of 0xAB, so for
    // byte, line and string reads the file is empty.
    struct Case {
        const char* name;
        int width;
        std::function<bool(TStream&)> reads_nothing;
    };
    const std::vector<Case> cases = {
        {"byte", 1, [](TStream& s) { return s.ReadByte() == 0; }},
        {"short", 2, [](TStream& s) { return s.ReadShort() == 0; }},
        {"int", 4, [](TStream& s) { return s.ReadInt() == 0; }},
        {"float", 4, [](TStream& s) { return s.ReadFloat() == 0.0f; }},
        {"line", 1, [](TStream& s) { return s.ReadLine().empty(); }},
        {"string", 1, [](TStream& s) { return s.ReadString(3).empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto short_file = ReadFile(WriteBytes(std::vector<uint8_t>(c.width - 1, 0xAB)));
        ASSERT_TRUE(short_file);
        // With width 1 the file is already empty, so the short read would only repeat the at-end
        // check below.
        if (c.width > 1) {
            EXPECT_TRUE(c.reads_nothing(*short_file));
        }
        // A read that finds too few bytes still moves to the end and returns zero, not a partial
        // value built from the 0xAB bytes.
        EXPECT_TRUE(short_file->Eof());
        EXPECT_TRUE(c.reads_nothing(*short_file));
        EXPECT_EQ(short_file->Pos(), c.width - 1);
    }
}

TEST_F(StreamTest, SeekIsClampedToTheFile) {
    auto stream = ReadFile(WriteBytes({10, 11, 12, 13}));
    // Seek returns the clamped position: -5 becomes 0, and 99 becomes the size, 4, which also puts
    // the stream at Eof.
    EXPECT_EQ(stream->Seek(-5), 0);
    EXPECT_EQ(stream->Seek(99), 4);
    EXPECT_TRUE(stream->Eof());
    EXPECT_EQ(stream->Seek(2), 2);
    EXPECT_EQ(stream->ReadByte(), 12);
    EXPECT_EQ(stream->Pos(), 3);
}

TEST_F(StreamTest, WrittenValuesReadBack) {
    const std::string path = (dir_ / "log.txt").string();
    auto out = WriteFile(path);
    ASSERT_TRUE(out);
    // Only the low bits survive: 0x1FF reads back as 0xFF, and -2 written as a short reads back
    // unsigned as 0xFFFE.
    out->WriteByte(0x1FF);
    out->WriteShort(-2);
    out->WriteInt(-123456);
    out->WriteFloat(2.5f);
    out->WriteString("ab");
    out->WriteLine("line");
    // Traced: byte 1, short 2, int 4, float 4, "ab" 2 with no terminator, and "line" plus newline
    // 5, for 18 bytes.
    EXPECT_EQ(out->Size(), 1 + 2 + 4 + 4 + 2 + 5);
    CloseFile(out);

    auto in = ReadFile(path);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadByte(), 0xFF);
    EXPECT_EQ(in->ReadShort(), 0xFFFE);
    EXPECT_EQ(in->ReadInt(), -123456);
    EXPECT_FLOAT_EQ(in->ReadFloat(), 2.5f);
    EXPECT_EQ(in->ReadString(2), "ab");
    EXPECT_EQ(in->ReadLine(), "line");
    EXPECT_TRUE(in->Eof());
}

TEST_F(StreamTest, OnlyRegularFilesOpenForReading) {
    EXPECT_FALSE(ReadFile((dir_ / "missing.bin").string()));
    // A directory exists but is not a regular file, so ReadFile refuses it; WriteFile does not
    // create missing parent directories.
    EXPECT_FALSE(ReadFile(dir_.string()));
    EXPECT_FALSE(WriteFile((dir_ / "no" / "such" / "dir.txt").string()));
}

TEST_F(StreamTest, ClosedStreamIsHarmless) {
    auto stream = ReadFile(WriteBytes({1, 2, 3}));
    CloseFile(stream);
    // After CloseFile the pointer can still be used: reads return 0, writes are dropped, and
    // Seek(1) reports 0. A second close and a close of nullptr must not crash.
    EXPECT_EQ(stream->ReadInt(), 0);
    stream->WriteInt(5);
    EXPECT_EQ(stream->Seek(1), 0);
    CloseFile(stream);
    CloseFile(nullptr);
}
} // namespace
