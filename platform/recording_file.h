// The recording file: everything from outside that a program read, frame by frame
// (input events, clock readings, a checksum of the program's state). Append-only:
// a header, then one self-delimiting record per frame (its length, its bytes, their
// CRC-32), each flushed as the frame ends, so a run that crashes leaves a file that
// reads up to its last whole frame.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// One thing the outside world did, as the program sees it. The meaning of a, b, c
// and d depends on the kind (listed beside each).
enum class InputKind : std::uint8_t {
    KeyDown,       // a key code
    KeyRepeat,     // a key code: held long enough to type again
    KeyUp,         // a key code
    KeyPressed,    // a key code: a press the platform made (a scripted run's Escape), a hit only
    Typed,         // a Unicode code point typed as text
    MouseDown,     // a button, b x, c y
    MouseUp,       // a button, b x, c y
    MouseMove,     // a x, b y, c x motion, d y motion
    Wheel,         // a notches (up positive)
    WindowSize,    // a width, b height
    Quit,          // the window's close button
    PadAdded,      // a port
    PadRemoved,    // a port
    PadButtonDown, // a port, b button
    PadButtonUp,   // a port, b button
    PadAxis,       // a port, b axis, c value -32768..32767
};
constexpr int INPUT_KIND_COUNT = 16;

struct InputEvent {
    InputKind kind = InputKind::Quit;
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    bool operator==(const InputEvent&) const = default;
};

// One reading of the clock as the platform took it: flips of the virtual clock, or
// milliseconds of the real one.
struct ClockReading {
    std::int64_t count = 0;
    bool in_frames = false;
    bool operator==(const ClockReading&) const = default;
};

struct RecordedFrame {
    std::vector<InputEvent> events;      // applied as the frame began
    std::vector<ClockReading> readings;  // in the order the program took them
    std::optional<std::uint32_t> state;  // the program's state checksum as the frame ended
    std::optional<std::string> back_end; // the renderer, on the frame it first drew with it
    bool operator==(const RecordedFrame&) const = default;
};

struct RecordingHeader {
    std::uint32_t seed = 0; // the random generator's seed as the run began
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    bool cut = false; // the file ended inside a frame, which was left out
};

// Why a file cannot be replayed; what() names the file.
struct RecordingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr std::uint16_t RECORDING_VERSION = 1;

// Reads a whole recording. A file cut inside a frame keeps the frames before it;
// a file from another version, one that is not a recording, or a frame whose bytes
// do not match their checksum is refused with a RecordingError.
Recording ReadRecording(const std::string& path);

// Writes a recording frame by frame; each frame reaches the file as it is written.
class RecordingWriter {
  public:
    // Throws RecordingError when the file cannot be made.
    RecordingWriter(const std::string& path, const RecordingHeader& header);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    void Write(const RecordedFrame& frame);
    bool Failed() const { return failed_; } // a write failed (disk full): said once
    const std::string& Path() const { return path_; }

  private:
    void Put(const std::vector<std::uint8_t>& bytes);

    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::int64_t last_reading_ = 0; // readings are stored as the change from this one
};
