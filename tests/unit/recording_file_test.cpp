// The recording file: what is written reads back the same; a file cut by a crash
// reads up to its last whole frame; a damaged file, one from another version or no
// recording at all is refused with a reason that names it. Also what the platform
// keeps at its seam while a recording runs.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/clock_hooks.h"
#include "platform/recording.h"
#include "platform/recording_file.h"
#include "temp_path.h"

namespace {

using Bytes = std::vector<char>;

Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), {});
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// A record as the writer frames one: length, bytes, CRC-32.
Bytes Record(const Bytes& payload) {
    Bytes record(1 + payload.size() + 4);
    record[0] = static_cast<char>(payload.size());
    std::copy(payload.begin(), payload.end(), record.begin() + 1);
    const auto crc = static_cast<std::uint32_t>(crc32(
        0L, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size())));
    for (std::size_t i = 0; i < 4; ++i)
        record[1 + payload.size() + i] = static_cast<char>(crc >> (8 * i));
    return record;
}

// Three frames with every kind of event, readings of both clocks (backwards too),
// the optional fields present and absent.
std::vector<RecordedFrame> SampleFrames() {
    RecordedFrame first;
    first.readings = {{0, false}, {16, false}, {16, false}};
    first.state = 0xDEADBEEF;
    first.back_end = "shaders";
    RecordedFrame second;
    for (int kind = 0; kind < INPUT_KIND_COUNT; ++kind)
        second.events.push_back(
            {static_cast<InputKind>(kind), kind - 7, -2147483647 - 1, 2147483647, kind * 1000});
    second.readings = {{4000000000LL, false}, {3, true}, {-5, true}};
    RecordedFrame third;
    third.events = {{InputKind::Typed, 0x20AC}};
    third.state = 0;
    return {first, second, third};
}

// What each event keeps: the fields its kind carries, the rest read back as 0.
std::vector<RecordedFrame> AsStored(std::vector<RecordedFrame> frames) {
    constexpr int fields[INPUT_KIND_COUNT] = {1, 1, 1, 1, 1, 3, 3, 4, 1, 2, 0, 1, 1, 2, 2, 3};
    for (RecordedFrame& frame : frames)
        for (InputEvent& event : frame.events) {
            const int kept = fields[static_cast<int>(event.kind)];
            if (kept < 1) event.a = 0;
            if (kept < 2) event.b = 0;
            if (kept < 3) event.c = 0;
            if (kept < 4) event.d = 0;
        }
    return frames;
}

std::filesystem::path WriteSample(const std::string& name, std::vector<std::size_t>* frame_ends) {
    const auto path = TempPath(name);
    RecordingWriter writer(path.string(), {1234});
    for (const RecordedFrame& frame : SampleFrames()) {
        writer.Write(frame);
        if (frame_ends) frame_ends->push_back(std::filesystem::file_size(path));
    }
    return path;
}

TEST(RecordingFileTest, WhatIsWrittenReadsBackTheSame) {
    const auto path = WriteSample("recording-round-trip.vrec", nullptr);
    const Recording recording = ReadRecording(path.string());
    EXPECT_EQ(recording.header.seed, 1234u);
    EXPECT_FALSE(recording.cut);
    EXPECT_EQ(recording.frames, AsStored(SampleFrames()));
    std::filesystem::remove(path);
}

// Cut anywhere inside the last frame, as a crash while writing it would leave the
// file: the frames before it replay; cut between frames, nothing is missing.
TEST(RecordingFileTest, AFileCutByACrashReadsUpToItsLastWholeFrame) {
    std::vector<std::size_t> ends;
    const auto whole = WriteSample("recording-whole.vrec", &ends);
    const Bytes bytes = ReadBytes(whole);
    const auto cut_path = TempPath("recording-cut.vrec");
    for (std::size_t size = ends[1]; size <= ends[2]; ++size) {
        WriteBytes(cut_path, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)));
        const Recording recording = ReadRecording(cut_path.string());
        const bool whole_frames = size == ends[2];
        EXPECT_EQ(recording.frames.size(), whole_frames ? 3u : 2u) << "cut at " << size;
        EXPECT_EQ(recording.cut, size != ends[1] && !whole_frames) << "cut at " << size;
    }
    std::filesystem::remove(whole);
    std::filesystem::remove(cut_path);
}

TEST(RecordingFileTest, ADamagedOrForeignFileIsRefusedWithItsReason) {
    std::vector<std::size_t> ends;
    const auto whole = WriteSample("recording-sample.vrec", &ends);
    const Bytes sample = ReadBytes(whole);
    struct Case {
        std::string name;
        Bytes bytes;
        std::string reason;
    };
    auto changed = [&](std::size_t at, char value) {
        Bytes bytes = sample;
        bytes[at] = value;
        return bytes;
    };
    auto appended = [&](Bytes tail) {
        Bytes bytes = sample;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    const std::string text = "some notes, not a recording";
    const std::vector<Case> cases = {
        {"empty", {}, "not a Vantor recording"},
        {"text", Bytes(text.begin(), text.end()), "not a Vantor recording"},
        {"next version", changed(8, 2), "a recording of version 2; this build reads version 1"},
        {"header cut", Bytes(sample.begin(), sample.begin() + 12), "header is damaged or cut"},
        {"frame 1 changed", changed(ends[0] + 3, static_cast<char>(sample[ends[0] + 3] ^ 0x10)),
         "frame 1 is damaged"},
        {"frame 2 checksum changed",
         changed(ends[2] - 1, static_cast<char>(sample[ends[2] - 1] ^ 1)), "frame 2 is damaged"},
        {"a length past any frame", appended({'\xff', '\xff', '\xff', '\x7f'}),
         "frame 3 is damaged"},
        // Whole records whose bytes are intact but do not make a frame.
        {"an unknown field", appended(Record({0x04, 0, 0})), "frame 3 is damaged"},
        {"more events than bytes", appended(Record({0, 5, 0})), "frame 3 is damaged"},
        {"an unknown event", appended(Record({0, 1, 99, 0})), "frame 3 is damaged"},
        {"a number past 32 bits",
         appended(Record({0, 1, 0, '\xff', '\xff', '\xff', '\xff', 0x7f, 0})),
         "frame 3 is damaged"},
        {"bytes left over", appended(Record({0, 0, 0, 0})), "frame 3 is damaged"},
    };
    const auto path = TempPath("recording-damaged.vrec");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        try {
            ReadRecording(path.string());
            ADD_FAILURE() << c.name << ": read";
        } catch (const RecordingError& error) {
            const std::string said = error.what();
            EXPECT_NE(said.find(path.string()), std::string::npos) << c.name << ": " << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << c.name << ": " << said;
        }
    }
    std::filesystem::remove(path);
    std::filesystem::remove(whole);
    EXPECT_THROW(ReadRecording(path.string()), RecordingError) << "a missing file";
}

// A steady minute: 60 frames a second, three clock readings and a checksum each,
// input every few frames. A recording stays small over a long session.
TEST(RecordingFileTest, AMinuteOfPlayTakesUnderSixtyFourKilobytes) {
    const auto path = TempPath("recording-minute.vrec");
    {
        RecordingWriter writer(path.string(), {5489});
        for (int frame = 0; frame < 3600; ++frame) {
            RecordedFrame record;
            const std::int64_t ms = frame * 1000 / 60;
            record.readings = {{ms, false}, {ms, false}, {ms + 1, false}};
            record.state = static_cast<std::uint32_t>(frame * 2654435761u);
            if (frame % 5 == 0) record.events = {{InputKind::MouseMove, 400, 300, 2, -1}};
            if (frame % 30 == 0) record.events.push_back({InputKind::KeyDown, 38});
            writer.Write(record);
        }
    }
    const auto size = std::filesystem::file_size(path);
    std::printf("A minute of play: %ju bytes\n", static_cast<std::uintmax_t>(size));
    EXPECT_LT(size, 65536u);
    EXPECT_EQ(ReadRecording(path.string()).frames.size(), 3600u);
    std::filesystem::remove(path);
}

// Without a display, frames end where Flip would end them. The clock readings the
// program takes are kept in order, in the frame that took them, with the state
// checksum as each frame ends.
TEST(RecordingSeamTest, ClockReadingsAndStateAreKeptFrameByFrame) {
    const auto path = TempPath("recording-seam.vrec");
    UseVirtualClock(true);
    std::uint32_t state = 7;
    SetStateChecksum([&] { return state; });
    ASSERT_TRUE(RecordInput(path.string()));
    EXPECT_FALSE(RecordInput(path.string())) << "one recording at a time";
    for (int frame = 0; frame < 3; ++frame) {
        for (int reading = 0; reading <= frame; ++reading)
            MilliSecs();
        state += 1;
        AdvanceVirtualClock();
    }
    MilliSecs(); // the frame under way is written without a state
    StopRecording();
    SetStateChecksum(nullptr);
    UseVirtualClock(false);

    const Recording recording = ReadRecording(path.string());
    ASSERT_EQ(recording.frames.size(), 4u);
    EXPECT_EQ(recording.frames[3].readings, (std::vector<ClockReading>{{3, true}}));
    EXPECT_FALSE(recording.frames[3].state);
    for (std::size_t frame = 0; frame < 3; ++frame) {
        const RecordedFrame& recorded = recording.frames[frame];
        EXPECT_EQ(recorded.readings.size(), frame + 1) << frame;
        for (const ClockReading& reading : recorded.readings)
            EXPECT_EQ(reading, (ClockReading{static_cast<std::int64_t>(frame), true})) << frame;
        EXPECT_EQ(recorded.state, 8 + frame);
    }
    std::filesystem::remove(path);
}

} // namespace
