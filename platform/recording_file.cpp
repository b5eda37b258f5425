// Layout: the 8 bytes "VANTOREC", the version (16-bit little-endian), the header
// record, then one record per frame. A record is its length (a LEB128 varint), its
// bytes, and their CRC-32 (zlib's, little-endian). Numbers inside are varints,
// signed ones zigzag-coded; clock readings are stored as the change from the one
// before, so a frame of a steady run takes a few bytes.
#include "platform/recording_file.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <iterator>

namespace {

constexpr std::array<std::uint8_t, 8> MAGIC = {'V', 'A', 'N', 'T', 'O', 'R', 'E', 'C'};
// A stored length above this (1,048,576 bytes) makes RecordReader::Next report the record as
// damaged before any CRC is computed.
constexpr std::size_t MAX_RECORD_BYTES = 1 << 20; // far above any frame a program makes
// EncodeFrame cuts longer renderer names to this many bytes, so DecodeFrame's refusal of longer
// names never rejects what this writer made.
constexpr std::size_t MAX_BACK_END_NAME = 32;
// Bits of each frame's leading flag byte, saying whether the checksum and the renderer name
// follow; DecodeFrame refuses any other bit.
constexpr std::uint8_t HAS_STATE = 1, HAS_BACK_END = 2;

// How many numbers each kind of event carries, in InputKind order.
constexpr std::array<int, INPUT_KIND_COUNT> FIELD_COUNTS = {1, 1, 1, 1, 1, 3, 3, 4,
                                                            1, 2, 0, 1, 1, 2, 2, 3};

// Maps small magnitudes of either sign to small codes: 0→0, -1→1, 1→2, -2→3; value >> 63 is all
// ones for a negative value, which flips the shifted bits.
std::uint64_t Zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

// The low bit restores the sign: 3 gives 1 ^ -1 = -2.
std::int64_t Unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Seven bits per byte, low bits first, the top bit set on every byte but the last: 300 becomes
// 0xAC 0x02.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (; value >= 0x80; value >>= 7)
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
    out.push_back(static_cast<std::uint8_t>(value));
}

void PutLE32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Starting from 0, zlib's initial value, gives the plain CRC-32 of these bytes alone.
std::uint32_t Crc(const std::uint8_t* bytes, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(0L, bytes, static_cast<uInt>(size)));
}

// The field order here must match DecodeFrame's; last_reading carries over from frame to frame, so
// frames must be encoded in run order with one running value, which the writer keeps in
// last_reading_.
std::vector<std::uint8_t> EncodeFrame(const RecordedFrame& frame, std::int64_t& last_reading) {
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>((frame.state ? HAS_STATE : 0) |
                                            (frame.back_end ? HAS_BACK_END : 0)));
    PutVarint(out, frame.events.size());
    for (const InputEvent& event : frame.events) {
        // Only as many fields as the kind uses are stored; the rest decode as 0 from InputEvent's
        // defaults.
        out.push_back(static_cast<std::uint8_t>(event.kind));
        const std::int32_t fields[] = {event.a, event.b, event.c, event.d};
        for (int i = 0; i < FIELD_COUNTS[static_cast<int>(event.kind)]; ++i)
            PutVarint(out, Zigzag(fields[i]));
    }
    PutVarint(out, frame.readings.size());
    for (const ClockReading& reading : frame.readings) {
        // Subtracting as unsigned wraps instead of overflowing, and the decoder adds back the same
        // way; readings 1000 then 1016 store a change of 16.
        const auto change = static_cast<std::int64_t>(static_cast<std::uint64_t>(reading.count) -
                                                      static_cast<std::uint64_t>(last_reading));
        // Bit 0 carries in_frames: a change of 16 milliseconds zigzags to 32 and is stored as 64,
        // one byte.
        PutVarint(out, Zigzag(change) << 1 | (reading.in_frames ? 1 : 0));
        last_reading = reading.count;
    }
    if (frame.state) PutLE32(out, *frame.state);
    if (frame.back_end) {
        const std::string name = frame.back_end->substr(0, MAX_BACK_END_NAME);
        PutVarint(out, name.size());
        out.insert(out.end(), name.begin(), name.end());
    }
    return out;
}

// Reads numbers from one record's bytes; running past its end marks it damaged.
class Cursor {
  public:
    // After any failure p_ sits at end_, so every later read also fails and yields 0; callers can
    // read all fields and check Ok() once.
    Cursor(const std::uint8_t* begin, const std::uint8_t* end) : p_(begin), end_(end) {}

    // A varint still continuing after ten bytes, or cut by the record's end, fails.
    std::uint64_t Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) return Fail();
            const std::uint8_t byte = *p_++;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
        return Fail();
    }

    // Event fields are 32-bit, so a value outside that range marks the record damaged.
    std::int32_t Int32() {
        const std::int64_t value = Unzigzag(Varint());
        if (value < INT32_MIN || value > INT32_MAX) return static_cast<std::int32_t>(Fail());
        return static_cast<std::int32_t>(value);
    }

    std::uint8_t Byte() { return p_ == end_ ? static_cast<std::uint8_t>(Fail()) : *p_++; }

    // If the bytes run out, Byte fails, the missing bytes count as 0 and Ok() turns false.
    std::uint32_t LE32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return value;
    }

    // A count of items that each take at least one byte: never more than remain.
    std::size_t Count() {
        const std::uint64_t count = Varint();
        // Refusing counts larger than the bytes left keeps a damaged count from making resize
        // allocate a huge vector.
        return count > Remaining() ? static_cast<std::size_t>(Fail()) : count;
    }

    std::string Text(std::size_t size) {
        if (size > Remaining()) return Fail(), std::string();
        std::string text(p_, p_ + size);
        p_ += size;
        return text;
    }

    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - p_); }
    bool Ok() const { return ok_; }

  private:
    // Emptying the cursor also makes Remaining() 0 from here on.
    std::uint64_t Fail() {
        ok_ = false;
        p_ = end_;
        return 0;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

// Returns nullopt on an unknown flag bit or event kind, an over-long name, any failed read, or
// bytes left after the last field; last_reading advances even for a refused frame, but
// ReadRecording then stops with an error.
std::optional<RecordedFrame> DecodeFrame(Cursor& in, std::int64_t& last_reading) {
    RecordedFrame frame;
    const std::uint8_t flags = in.Byte();
    if (flags & ~(HAS_STATE | HAS_BACK_END)) return std::nullopt;
    frame.events.resize(in.Count());
    for (InputEvent& event : frame.events) {
        const std::uint8_t kind = in.Byte();
        // Checked before the kind indexes FIELD_COUNTS.
        if (kind >= INPUT_KIND_COUNT) return std::nullopt;
        event.kind = static_cast<InputKind>(kind);
        std::int32_t* fields[] = {&event.a, &event.b, &event.c, &event.d};
        for (int i = 0; i < FIELD_COUNTS[kind]; ++i)
            *fields[i] = in.Int32();
    }
    frame.readings.resize(in.Count());
    for (ClockReading& reading : frame.readings) {
        const std::uint64_t coded = in.Varint();
        reading.in_frames = coded & 1;
        // Unsigned, so a damaged change wraps rather than overflowing.
        reading.count = static_cast<std::int64_t>(static_cast<std::uint64_t>(last_reading) +
                                                  static_cast<std::uint64_t>(Unzigzag(coded >> 1)));
        last_reading = reading.count;
    }
    if (flags & HAS_STATE) frame.state = in.LE32();
    if (flags & HAS_BACK_END) {
        const std::size_t size = in.Varint();
        // Checked before Text, so the limit holds even when the record has room for more.
        if (size > MAX_BACK_END_NAME) return std::nullopt;
        frame.back_end = in.Text(size);
    }
    // Leftover bytes count as damage: the record length and its fields must agree exactly.
    if (!in.Ok() || in.Remaining() != 0) return std::nullopt;
    return frame;
}

// Walks the records of a file held in memory.
class RecordReader {
  public:
    // Keeps a reference, so bytes must outlive the reader; at_ is the offset of the next record.
    RecordReader(const std::vector<std::uint8_t>& bytes, std::size_t start)
        : bytes_(bytes), at_(start) {}

    // End: at_ is exactly at the data's end; Cut: the length, body or CRC runs past the end, as
    // when a write stopped partway; Damaged: an over-limit length or a CRC mismatch.
    enum class Result { Whole, End, Cut, Damaged };

    // The next record's bytes between begin and end.
    Result Next(const std::uint8_t*& begin, const std::uint8_t*& end) {
        if (at_ == bytes_.size()) return Result::End;
        Cursor length(bytes_.data() + at_, bytes_.data() + bytes_.size());
        const std::uint64_t size = length.Varint();
        // A length that cannot be read, as when the file ends inside it, counts as cut.
        if (!length.Ok()) return Result::Cut;
        if (size > MAX_RECORD_BYTES) return Result::Damaged;
        // The length varint's own size: a 200-byte record has a two-byte length, so header is 2.
        const std::size_t header = bytes_.size() - at_ - length.Remaining();
        // The 4 is the CRC after the body; size is at most MAX_RECORD_BYTES here, so the sum
        // cannot overflow.
        if (length.Remaining() < size + 4) return Result::Cut;
        begin = bytes_.data() + at_ + header;
        end = begin + size;
        Cursor crc(end, end + 4);
        if (crc.LE32() != Crc(begin, size)) return Result::Damaged;
        // Only a whole record moves at_ on.
        at_ += header + size + 4;
        return Result::Whole;
    }

  private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
};

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw RecordingError(path + ": " + reason);
}

// A start needs at least 10 bytes: the magic and the 16-bit version.
void CheckStart(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < MAGIC.size() + 2 || !std::equal(MAGIC.begin(), MAGIC.end(), bytes.begin()))
        Refuse(path, "not a Vantor recording");
    // Little-endian: bytes 01 00 give version 1.
    const int version = bytes[8] | bytes[9] << 8;
    if (version != RECORDING_VERSION)
        Refuse(path, "a recording of version " + std::to_string(version) +
                         "; this build reads version " + std::to_string(RECORDING_VERSION));
}

// The first record must be whole and hold exactly one varint, the seed, cut to 32 bits.
RecordingHeader ReadHeader(const std::string& path, RecordReader& records) {
    const std::uint8_t *begin = nullptr, *end = nullptr;
    if (records.Next(begin, end) != RecordReader::Result::Whole)
        Refuse(path, "its header is damaged or cut");
    Cursor in(begin, end);
    RecordingHeader header;
    header.seed = static_cast<std::uint32_t>(in.Varint());
    if (!in.Ok() || in.Remaining() != 0) Refuse(path, "its header is damaged");
    return header;
}

} // namespace

// The whole file is read into memory, then records in turn with last_reading starting at 0, as the
// writer's does; a cut last record is dropped and flagged, while a damaged one anywhere throws
// with its frame index counted from 0.
Recording ReadRecording(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) Refuse(path, "cannot be opened");
    // The extra parentheses keep this a variable rather than a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    CheckStart(path, bytes);
    // Records begin after the magic and the two version bytes.
    RecordReader records(bytes, MAGIC.size() + 2);
    Recording recording;
    recording.header = ReadHeader(path, records);
    std::int64_t last_reading = 0;
    for (;;) {
        const std::uint8_t *begin = nullptr, *end = nullptr;
        const auto result = records.Next(begin, end);
        if (result == RecordReader::Result::End) break;
        if (result == RecordReader::Result::Cut) {
            recording.cut = true;
            break;
        }
        Cursor in(begin, end);
        // A damaged record joins frames that fail to decode in the refusal below.
        auto frame =
            result == RecordReader::Result::Whole ? DecodeFrame(in, last_reading) : std::nullopt;
        if (!frame)
            Refuse(path, "frame " + std::to_string(recording.frames.size()) + " is damaged");
        recording.frames.push_back(std::move(*frame));
    }
    return recording;
}

// The start is written bare, then the seed as the first record, where ReadHeader looks for it at
// offset 10.
RecordingWriter::RecordingWriter(const std::string& path, const RecordingHeader& header)
    : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) throw RecordingError(path + ": cannot be written");
    std::vector<std::uint8_t> start(MAGIC.begin(), MAGIC.end());
    start.push_back(RECORDING_VERSION & 0xFF);
    start.push_back(RECORDING_VERSION >> 8);
    std::fwrite(start.data(), 1, start.size(), file_);
    std::vector<std::uint8_t> fields;
    PutVarint(fields, header.seed);
    Put(fields);
}

// The constructor throws when fopen fails, so file_ is set here.
RecordingWriter::~RecordingWriter() { std::fclose(file_); }

void RecordingWriter::Write(const RecordedFrame& frame) { Put(EncodeFrame(frame, last_reading_)); }

// One record, flushed at once: what is in the file survives a crash of the program.
void RecordingWriter::Put(const std::vector<std::uint8_t>& bytes) {
    // After one failure every later record is skipped, so the message prints once and the file
    // ends with at most one partial record, which ReadRecording treats as cut.
    if (failed_) return;
    std::vector<std::uint8_t> record;
    PutVarint(record, bytes.size());
    record.insert(record.end(), bytes.begin(), bytes.end());
    PutLE32(record, Crc(bytes.data(), bytes.size()));
    // Flushing each record hands stdio's buffer to the operating system at once.
    if (std::fwrite(record.data(), 1, record.size(), file_) == record.size() &&
        std::fflush(file_) == 0)
        return;
    std::fprintf(stderr, "Cannot write the recording %s: recording stops\n", path_.c_str());
    failed_ = true;
}
