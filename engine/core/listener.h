// TListener: where placed sounds are heard from. One listener entity (a pivot,
// usually under the camera) and the channels of sounds emitted by entities; each
// update sets a channel's volume from its distance and its pan from its side.
#pragma once
#include <memory>
#include <vector>

#include "core/entity.h"
#include "platform/audio.h"

class TListener {
  public:
    static std::shared_ptr<TEntity> CreateListener(const std::shared_ptr<TEntity>& parent,
                                                   float rolloff, float distance);
    static ChannelPtr EmitSound(const SoundPtr& sound, const std::shared_ptr<TEntity>& ent);
    // Volume and pan of every playing placed sound, from where it and the listener stand.
    static void Update();

  private:
    struct Emitter {
        std::weak_ptr<TEntity> source;
        ChannelPtr channel;
        float volume = 1; // the sound's own, before distance
    };
    static void Place(const Emitter& emitter);

    static std::weak_ptr<TEntity> listener;
    static float rolloff;  // how fast loudness falls beyond the unit distance
    static float distance; // world units that count as one unit of distance
    static std::vector<Emitter> emitters;
};
