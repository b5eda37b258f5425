// TModel: reads a B3D file ("BB3D" at its head) into a hierarchy of entities:
// meshes for nodes with geometry, empty meshes for grouping nodes, and bones with
// keyframes and vertex weights for skeletons. All loader state lives for one call.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "readers/byte_reader.h"

class TEntity;
class TMesh;
class TSurface;

class TModel {
  public:
    // The file's root entity when it is a mesh, else none; the root is attached to
    // parent. Raises VantorError "File not found", "Invalid b3d file" or "Invalid
    // b3d file version". A damaged file loads up to its first fault, which is
    // reported on standard error with the file's name.
    static std::shared_ptr<TMesh> LoadAnimB3D(const std::string& file,
                                              const std::shared_ptr<TEntity>& parent);
    // The same for the file's bytes, read already.
    static std::shared_ptr<TMesh> LoadAnimB3D(const std::string& file, TByteReader bytes,
                                              const std::shared_ptr<TEntity>& parent);
    // The file's whole hierarchy under no parent, its root of any kind (a bone too):
    // for taking another file's keys. Raises as LoadAnimB3D; the caller frees it.
    static std::shared_ptr<TEntity> LoadB3DHierarchy(const std::string& file);
    // Keeps only the vertices from vmin to vmax and rebases the triangles onto
    // them; vmin and vmax keep their values, which still map the file's indices.
    static void TrimVerts(TSurface& surf);
    // The bytes up to a zero byte (dropped), or none and false when no zero byte
    // comes before end.
    static bool b3dReadString(TByteReader& in, int end, std::string& text);
    // The next 4 bytes, a view into in; the position does not move. Read before
    // every entry of a list, so it copies nothing.
    static std::string_view ReadTag(const TByteReader& in);
    static int NewTag(std::string_view tag); // 1 for the nine known chunk tags
};
