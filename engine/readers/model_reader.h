// TModelReader: the one door model files come in by. It refuses what is no file to
// read (a folder, a device, an empty file), stands a cube in for a missing file,
// picks the reader from the file's first bytes (the name only when they say
// nothing), and reports a model it cannot read fully on standard error.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/filesystem.h"
#include "readers/byte_reader.h"

class TEntity;
class TMesh;

class TModelReader {
  public:
    enum class Format { ThreeDS, B3D, GLTF, OBJ };

    // The 3DS main chunk id, the tag "BB3D", a binary glTF header, a JSON object
    // or OBJ statements at the head of the file decide; otherwise the name does:
    // ".3ds" is 3DS, ".gltf" and ".glb" glTF, ".obj" OBJ, anything else B3D.
    static Format ChooseFormat(const std::string& file);
    // The file's entity hierarchy; a cube with no parent for a missing file; none,
    // with one line, for anything else that cannot be read. Only a file read as
    // B3D that is not one raises VantorError.
    static std::shared_ptr<TEntity> LoadAnimMesh(const std::string& file,
                                                 const std::shared_ptr<TEntity>& parent);
    // LoadMesh's reading: the file's hierarchy collapsed into one new mesh with no
    // children, not yet registered as an entity; none when the file cannot be read.
    static std::shared_ptr<TMesh> LoadMesh(const std::string& file);

  private:
    // The whole file when its check found no problem (the file was checked once,
    // before); otherwise none, said in one line. A missing file goes to StandIn.
    static std::optional<TByteReader> ReadWhole(const std::string& file, FileProblem problem);
    // The cube that stands in for a missing file, with its line.
    static std::shared_ptr<TEntity> StandIn(const std::string& file);
};
