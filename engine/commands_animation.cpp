// Animation commands: forward to the entity's animation methods. LoadAnimSeq,
// AddAnimSeq and SetAnimKey are accepted and do nothing.
#include "vantor.h"

// Each command checks the entity handle and calls the entity's own animation method with the
// arguments unchanged. A missing entity gives 0. The last three take unnamed parameters and return
// 0 straight away.
int Animate(const EntityPtr& ent, int mode, float speed, int seq, int trans) {
    return ent ? ent->Animate(mode, speed, seq, trans) : 0;
}
int SetAnimTime(const EntityPtr& ent, float time, int seq) {
    return ent ? ent->SetAnimTime(time, seq) : 0;
}
int ExtractAnimSeq(const EntityPtr& ent, int first_frame, int last_frame, int seq) {
    return ent ? ent->ExtractAnimSeq(first_frame, last_frame, seq) : 0;
}
// For a missing entity these readers return 0, which cannot be told apart from a real 0 result.
int AnimSeq(const EntityPtr& ent) { return ent ? ent->AnimSeq() : 0; }
int AnimLength(const EntityPtr& ent) { return ent ? ent->AnimLength() : 0; }
float AnimTime(const EntityPtr& ent) { return ent ? ent->AnimTime() : 0; }
int Animating(const EntityPtr& ent) { return ent ? ent->Animating() : 0; }
// No argument is read, so even a null entity is accepted.
int LoadAnimSeq(const EntityPtr&, const std::string&) { return 0; }
int AddAnimSeq(const EntityPtr&, int) { return 0; }
int SetAnimKey(const EntityPtr&, int, int, int, int) { return 0; }
