// T3DSLoader: reads a 3D Studio file (".3ds") into one new mesh: one surface per
// triangle-mesh object, one white brush per material with its texture maps loaded
// from beside the model, normals computed by the engine. One loader per load.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "readers/byte_reader.h"

class TSurface;
class TMesh;
class TBrush;
class TTexture;

class T3DSLoader {
  public:
    TByteReader Stream; // the whole file, read in one go
    int ChunkID = 0;    // unsigned 16-bit
    int ChunkSize = 0;  // as stored, header included
    std::shared_ptr<TSurface> Surface;
    int VertexCount = 0;
    int TriangleCount = 0;
    std::shared_ptr<TMesh> Mesh;
    std::shared_ptr<TBrush> Brush;
    std::vector<std::shared_ptr<TBrush>> Brushs; // in file order
    int TextureLayer = 0;                        // id of the map chunk entered last
    std::shared_ptr<TTexture> Texture;

    // The built mesh, or none when the file cannot be opened or is no 3DS file.
    // A damaged file gives what could be read of it.
    static std::shared_ptr<TMesh> Load(const std::string& url);
    // The same for the file's bytes, read already.
    static std::shared_ptr<TMesh> Load(const std::string& url, TByteReader file);
    // Load's work on this loader, whose fields then tell what the file held.
    std::shared_ptr<TMesh> Read(const std::string& url, TByteReader file);

    void ReadChunk();
    // Seeks past the chunk read last. Its end is kept inside the chunks that hold
    // it, so a damaged length cannot carry the walk past its parent.
    void ScipChunk();
    std::string ReadCString();
    // Colour (0x0010 to 0x0013) and percentage (0x0030, 0x0031) chunks. Any other
    // id is skipped: the colour is left untouched and the percentage is 0.
    void ReadRGB(int id, float& red, float& green, float& blue);
    float ReadPercent(int id);

    void ReadTriMesh();
    void ReadVertexList();
    void ReadFaceList();
    void ReadFaceMatList();
    void ReadTexCoords();
    void ReadBrushBlock();
    void ReadMap(int id);
    void LoadMap();

  private:
    int chunk_start = 0;
    int chunk_end = 0;          // end of the chunk read last, within its parents
    std::vector<int> open_ends; // ends of the containers being walked, innermost last
    bool damaged = false;
    std::string url_; // the file being read, for messages

    bool ReadHeader(const std::string& url);
    bool FindEditorData(); // false when the file has none
    void WalkChunks();
    void Dispatch();
    void EnterContainer();
    void ReadMapParameter();
    void ReadMaterialName();
    // How many records of record_size bytes fit between the position and the end
    // of the chunk, at most count.
    int RecordsLeft(int count, int record_size);
    void PrintCounts() const;
};
