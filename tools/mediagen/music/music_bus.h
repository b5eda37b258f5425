// A stereo track of float samples the length of the song, into which voices
// are summed; frames outside the track are silently dropped, so a voice may
// start before the song or ring past its end.
#pragma once
#include <cstddef>
#include <vector>

namespace music {

// Constant-power gains for a place in the stereo field: -1 left, 0 centre, 1 right.
struct Pan {
    explicit Pan(float place = 0);
    float left, right;
};

class StereoBus {
  public:
    explicit StereoBus(size_t frames) : left_(frames, 0.0f), right_(frames, 0.0f) {}

    size_t frames() const { return left_.size(); }
    bool Contains(long frame) const { return frame >= 0 && frame < static_cast<long>(frames()); }

    void Add(long frame, float left, float right) {
        if (!Contains(frame)) return;
        left_[frame] += left;
        right_[frame] += right;
    }
    void Add(long frame, float mono, const Pan& pan) {
        Add(frame, mono * pan.left, mono * pan.right);
    }
    // Sums other into this track, scaled by gain.
    void Mix(const StereoBus& other, float gain);

    std::vector<float>& left() { return left_; }
    std::vector<float>& right() { return right_; }
    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }

  private:
    std::vector<float> left_, right_;
};

} // namespace music
