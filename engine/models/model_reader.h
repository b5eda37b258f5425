// TModelReader: the one door model files come in by. It picks the reader from the
// file's first bytes (the extension only when they say nothing), stands a cube in
// for a missing file, and reports a model it cannot read fully on standard error.
#pragma once
#include <memory>
#include <string>

class TEntity;
class TMesh;

class TModelReader {
  public:
    enum class Format { ThreeDS, B3D, GLTF, OBJ };

    // The 3DS main chunk id, the tag "BB3D", a binary glTF header, a JSON object
    // with an "asset" member or OBJ statements at the head of the file decide;
    // otherwise a name ending in ".3ds" is 3DS and anything else B3D.
    static Format ChooseFormat(const std::string& file);
    // The file's entity hierarchy; a cube with no parent for a missing file. B3D
    // files that cannot be read at all raise VantorError.
    static std::shared_ptr<TEntity> LoadAnimMesh(const std::string& file,
                                                 const std::shared_ptr<TEntity>& parent);
    // LoadMesh's reading: the file's hierarchy collapsed into one new mesh with no
    // children, not yet registered as an entity; none when the file cannot be read.
    static std::shared_ptr<TMesh> LoadMesh(const std::string& file);
    // One line on standard error: the file, then what was wrong with it.
    static void ReportProblem(const std::string& file, const std::string& problem);
};
