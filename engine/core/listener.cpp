/*
 * Places sounds in the world relative to a single listener entity, with all state held in static
 * members. CreateListener makes a pivot to act as the ear and sets how loudness falls with
 * distance. EmitSound cues a sound, records the emitting entity with its channel, and places it
 * before resuming. Update drops finished emitters and places the rest again.
 */
#include "core/listener.h"

#include <algorithm>
#include <cmath>

#include "core/pivot.h"

std::weak_ptr<TEntity> TListener::listener;
float TListener::rolloff = 1;
float TListener::distance = 1;
std::vector<TListener::Emitter> TListener::emitters;

std::shared_ptr<TEntity> TListener::CreateListener(const std::shared_ptr<TEntity>& parent,
                                                   float rolloff_, float distance_) {
    auto pivot = TPivot::CreatePivot(parent);
    listener = pivot;
    // A negative rolloff becomes 0, so loudness then never falls with distance.
    rolloff = std::max(rolloff_, 0.0f);
    // Zero or negative becomes 1, which keeps the division in Place finite.
    distance = distance_ > 0 ? distance_ : 1;
    return pivot;
}

ChannelPtr TListener::EmitSound(const SoundPtr& sound, const std::shared_ptr<TEntity>& ent) {
    if (!sound || !ent) return nullptr;
    ChannelPtr channel = CueSound(sound);
    Emitter emitter{ent, channel, sound->volume};
    // Volume and pan are set before ResumeChannel is called.
    Place(emitter);
    emitters.push_back(emitter);
    ResumeChannel(channel);
    return channel;
}

void TListener::Update() {
    // Emitters whose entity was freed or whose channel stopped are removed; the rest keep being
    // placed.
    std::erase_if(emitters, [](const Emitter& e) {
        return e.source.expired() || !ChannelPlaying(e.channel);
    });
    for (const auto& emitter : emitters)
        Place(emitter);
}

// Loudness falls as 1 / (1 + rolloff (d - 1)) beyond one unit of distance d; the pan
// is the source's sideways share of its direction in the listener's space.
void TListener::Place(const Emitter& emitter) {
    auto ear = listener.lock();
    auto source = emitter.source.lock();
    if (!ear || !source) return;
    // The program's last TFormPoint result is kept for it.
    const float kept[3] = {TEntity::tformed_x, TEntity::tformed_y, TEntity::tformed_z};
    // The source's global position, expressed in the listener's space; x is its sideways offset.
    TEntity::TFormPoint(source->EntityX(1), source->EntityY(1), source->EntityZ(1), nullptr, ear);
    const float x = TEntity::tformed_x, y = TEntity::tformed_y, z = TEntity::tformed_z;
    TEntity::tformed_x = kept[0], TEntity::tformed_y = kept[1], TEntity::tformed_z = kept[2];
    const float length = std::sqrt(x * x + y * y + z * z);
    const float d = length / distance;
    // With distance 10 and rolloff 1, a source 30 units away has d = 3 and gain 1 / (1 + 2) = 1/3;
    // anything within 10 units keeps gain 1.
    const float gain = d <= 1 ? 1 : 1 / (1 + rolloff * (d - 1));
    ChannelVolume(emitter.channel, emitter.volume * gain);
    // A source at (5, 0, 0) in listener space pans fully to 1; a source on the listener itself
    // pans to 0.
    ChannelPan(emitter.channel, length > 0 ? x / length : 0);
}
