// Sound commands of the engine: sounds placed on entities and the listener that
// hears them. Plain sounds and channels are the platform's.
#include "vantor.h"

#include "core/listener.h"

EntityPtr CreateListener(const EntityPtr& parent, float rolloff, float doppler, float distance) {
    (void)doppler; // pitch does not follow speed
    return TListener::CreateListener(parent, rolloff, distance);
}

ChannelPtr EmitSound(const SoundPtr& sound, const EntityPtr& ent) {
    return TListener::EmitSound(sound, ent);
}
