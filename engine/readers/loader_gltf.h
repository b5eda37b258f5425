// TGltfLoader: reads a glTF 2.0 model (".gltf" with its buffers and images, or
// ".glb") into a hierarchy of entities: one mesh per node, named after it, with a
// surface per primitive; skins become bones with vertex weights and keyframes, one
// sequence per animation. glTF's right-handed axes (y up, metres) are the
// engine's internal ones, so a model keeps its handedness, size and facing.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "readers/byte_reader.h"

class TEntity;
class TMesh;

class TGltfLoader {
  public:
    // Animations are sampled into keys at this many frames per second of their time.
    static constexpr int frames_per_second = 60;

    // The scene's root mesh, attached to parent, holding every skinned primitive
    // (bones below it) and the scene's nodes as children. None, with one line
    // naming the file, for a file the reader cannot parse; a damaged part (a
    // missing buffer or image, an accessor out of range) is reported in one line
    // naming the file, and the rest loads.
    static std::shared_ptr<TMesh> Load(const std::string& file, TByteReader bytes,
                                       const std::shared_ptr<TEntity>& parent);
    // A binary glTF header, or a JSON object (its first character after white
    // space is '{'): JSON members come in any order, so "asset" may come late.
    static bool LooksLikeGltf(std::string_view head);
};
