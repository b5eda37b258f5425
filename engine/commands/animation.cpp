// Animation commands: forward to the entity's animation methods, none doing
// anything without an entity.
#include "vantor.h"

// Without an entity each command returns 0, except LoadAnimSeq, AddAnimSeq and AnimSeqFirst, which
// return -1.
int Animate(const EntityPtr& ent, int mode, float speed, int seq, int trans) {
    return ent ? ent->Animate(mode, speed, seq, trans) : 0;
}
int SetAnimTime(const EntityPtr& ent, float time, int seq) {
    return ent ? ent->SetAnimTime(time, seq) : 0;
}
int ExtractAnimSeq(const EntityPtr& ent, int first_frame, int last_frame, int seq) {
    return ent ? ent->ExtractAnimSeq(first_frame, last_frame, seq) : 0;
}
int AnimSeq(const EntityPtr& ent) { return ent ? ent->AnimSeq() : 0; }
int AnimLength(const EntityPtr& ent) { return ent ? ent->AnimLength() : 0; }
// AnimTime returns a float 0 when there is no entity.
float AnimTime(const EntityPtr& ent) { return ent ? ent->AnimTime() : 0; }
int Animating(const EntityPtr& ent) { return ent ? ent->Animating() : 0; }
int LoadAnimSeq(const EntityPtr& ent, const std::string& file) {
    return ent ? ent->LoadAnimSeq(file) : -1;
}
int AddAnimSeq(const EntityPtr& ent, int length) { return ent ? ent->AddAnimSeq(length) : -1; }
int AnimSeqFirst(const EntityPtr& ent, int seq) {
    // AnimSeqFirst reads anim_seqs_first directly. It returns -1 with no entity, when anim is 0,
    // or when seq is outside the table; with three sequences, seq 3 gives -1.
    if (!ent || ent->anim == 0 || seq < 0 || seq >= static_cast<int>(ent->anim_seqs_first.size()))
        return -1;
    // seq is known to be non-negative here, so casting it to size_t keeps its value.
    return ent->anim_seqs_first[static_cast<std::size_t>(seq)];
}
int SetAnimKey(const EntityPtr& ent, int frame, int pos, int rot, int scale) {
    return ent ? ent->SetAnimKey(frame, pos, rot, scale) : 0;
}
