// TObjLoader: reads a Wavefront OBJ file and the material files it names into a
// root mesh with one child mesh per object, one surface per material used. The
// file's right-handed axes (y up) are the engine's internal ones, so a model keeps
// its handedness and faces the way it did where it was made.
#pragma once
#include <memory>
#include <string>

#include "readers/byte_reader.h"

class TEntity;
class TMesh;

class TObjLoader {
  public:
    // The root mesh, attached to parent. A missing or damaged material file or
    // image is reported in one line naming it, and the rest loads; a file that is
    // no OBJ text or has no face gives none, with one line. Faces of more than
    // three corners are cut by ear clipping (TriangulatePolygon).
    static std::shared_ptr<TMesh> Load(const std::string& file, TByteReader bytes,
                                       const std::shared_ptr<TEntity>& parent);
    // Whether text reads as an OBJ file: no zero bytes, and a line starting with
    // one of its statements (v, vt, vn, f, o, g, usemtl, mtllib).
    static bool LooksLikeObj(std::string_view head);
};
