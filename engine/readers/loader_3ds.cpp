#include "readers/loader_3ds.h"
#include "readers/chunks_3ds.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "geometry/texture.h"
#include "platform/filesystem.h"
#include "platform/log.h"
#include "readers/model_folder.h"

namespace {

using namespace chunks_3ds;

constexpr int header_size = 6;
constexpr int masked = 4; // texture flag of every map

// Texture maps name files relative to the model: the load runs in its folder.
std::string DirectoryPart(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace

std::shared_ptr<TMesh> T3DSLoader::Load(const std::string& url) {
    auto file = TByteReader::Load(url);
    if (!file) {
        ReportFileProblem(url, "cannot be opened");
        return nullptr;
    }
    return Load(url, std::move(*file));
}

std::shared_ptr<TMesh> T3DSLoader::Load(const std::string& url, TByteReader file) {
    T3DSLoader loader;
    return loader.Read(url, std::move(file));
}

std::shared_ptr<TMesh> T3DSLoader::Read(const std::string& url, TByteReader file) {
    Stream = std::move(file);
    url_ = url;
    if (!ReadHeader(url)) return nullptr;
    // A file without editor data reads as an empty mesh, as the walk below would
    // make it, and says so.
    if (!FindEditorData()) damaged = true;

    {
        const TModelFolder folder(DirectoryPart(url));
        Mesh = TMesh::CreateMesh();
        WalkChunks();
    }
    Mesh->UpdateNormals();
    PrintCounts();
    if (damaged) ReportFileProblem(url, "damaged 3DS file, loaded what could be read");
    return Mesh;
}

bool T3DSLoader::ReadHeader(const std::string& url) {
    ReadChunk();
    if (ChunkID == MAIN3DS && ChunkSize == Stream.Size()) return true;
    DebugLog("No 3DS File");
    if (ChunkID == MAIN3DS && ChunkSize > Stream.Size())
        ReportFileProblem(url, "3DS file cut short: " + std::to_string(Stream.Size()) + " of its " +
                                   std::to_string(ChunkSize) + " bytes");
    else
        ReportFileProblem(url, "not a 3DS file");
    return false;
}

// Chunks before the editor data (the version, for one) are passed over.
bool T3DSLoader::FindEditorData() {
    while (!Stream.AtEnd()) {
        ReadChunk();
        if (ChunkID == EDIT3DS) {
            EnterContainer();
            return true;
        }
        ScipChunk();
    }
    return false;
}

// Runs to the end of the file, past the editor data, so chunks after it (keyframe
// data) are read as headers and skipped. Every turn moves forward: a chunk ends
// after its header starts, even when its stored length is too small.
void T3DSLoader::WalkChunks() {
    while (!Stream.AtEnd()) {
        ReadChunk();
        Dispatch();
    }
}

void T3DSLoader::Dispatch() {
    switch (ChunkID) {
    case EDIT3DS:
    case MAT_AMBIENT:
    case MAT_DIFFUSE:
    case MAT_SPECULAR:
    case MAT_SHININESS:
        EnterContainer();
        return;
    case EDIT_OBJECT:
        ReadCString(); // the object's name
        EnterContainer();
        return;
    case OBJ_TRIMESH:
        ReadTriMesh();
        return;
    case TRI_FACELIST:
        ReadFaceList();
        return;
    case MAT_BLOCK:
        ReadBrushBlock();
        return;
    case MAT_TEXMAP:
    case MAT_TEXMAP2:
        ReadMap(ChunkID);
        return;
    case TRI_VERTEXLIST:
        ReadVertexList();
        break;
    case TRI_FACEMATLIST:
        ReadFaceMatList();
        break;
    case TRI_MAPPINGCOORDS:
        ReadTexCoords();
        break;
    case MAT_NAME:
        ReadMaterialName();
        break;
    case MAP_FILENAME:
        LoadMap();
        break;
    case MAP_VSCALE:
    case MAP_USCALE:
    case MAP_UOFFSET:
    case MAP_VOFFSET:
    case MAP_ANGLE:
        ReadMapParameter();
        break;
    default:
        break;
    }
    // Leaves and unknown chunks: whatever their data held, the walk goes on at
    // their end.
    ScipChunk();
}

void T3DSLoader::ReadChunk() {
    chunk_start = Stream.Pos();
    ChunkID = Stream.ReadShort();
    ChunkSize = Stream.ReadInt();
    while (!open_ends.empty() && open_ends.back() <= chunk_start)
        open_ends.pop_back();
    const int parent_end = open_ends.empty() ? Stream.Size() : open_ends.back();
    const int64_t length = static_cast<uint32_t>(ChunkSize);
    if (length < header_size || chunk_start + length > parent_end) damaged = true;
    // A length too small to hold its header leaves the rest of the parent unreadable.
    chunk_end = length < header_size
                    ? parent_end
                    : static_cast<int>(std::min<int64_t>(chunk_start + length, parent_end));
}

void T3DSLoader::ScipChunk() { Stream.Seek(chunk_end); }

// Its sub-chunks follow as if they were siblings, until its end.
void T3DSLoader::EnterContainer() { open_ends.push_back(chunk_end); }

// A string missing its zero byte ends with its chunk.
std::string T3DSLoader::ReadCString() {
    const std::string_view rest = Stream.Peek(chunk_end - Stream.Pos());
    const std::string_view text = rest.substr(0, rest.find('\0'));
    Stream.Skip(static_cast<int>(std::min(text.size() + 1, rest.size())));
    return std::string(text);
}

void T3DSLoader::ReadRGB(int id, float& red, float& green, float& blue) {
    switch (id) {
    case COLOR_F:
    case LIN_COLOR_F:
        red = Stream.ReadFloat();
        green = Stream.ReadFloat();
        blue = Stream.ReadFloat();
        return;
    case COLOR_24:
    case LIN_COLOR_24:
        red = Stream.ReadByte() / 255.0f;
        green = Stream.ReadByte() / 255.0f;
        blue = Stream.ReadByte() / 255.0f;
        return;
    default:
        ScipChunk();
    }
}

float T3DSLoader::ReadPercent(int id) {
    switch (id) {
    case PERCENT_I:
        return Stream.ReadShort() / 100.0f;
    case PERCENT_F:
        return Stream.ReadFloat() / 100.0f;
    default:
        ScipChunk();
        return 0.0f;
    }
}

int T3DSLoader::RecordsLeft(int count, int record_size) {
    const int fit = std::max(chunk_end - Stream.Pos(), 0) / record_size;
    if (count > fit) damaged = true;
    return std::min(count, fit);
}

void T3DSLoader::ReadTriMesh() {
    Surface = Mesh->CreateSurface();
    EnterContainer();
}

// A list with no triangle-mesh object before it has no surface to go to and is
// skipped, as is every list below.
void T3DSLoader::ReadVertexList() {
    if (!Surface) {
        damaged = true;
        return;
    }
    VertexCount = RecordsLeft(Stream.ReadShort(), 12);
    Surface->ReserveVertices(VertexCount);
    for (int i = 0; i < VertexCount; ++i) {
        const float x = Stream.ReadFloat();
        const float y = Stream.ReadFloat();
        const float z = Stream.ReadFloat();
        Surface->AddVertex(x, y, z, 0, 0, 0);
    }
}

// A face naming a vertex the surface does not have is dropped, so that nothing
// reads past the vertex arrays through it. The faces kept are added together, so
// that the surface grows once.
void T3DSLoader::ReadFaceList() {
    if (!Surface) {
        damaged = true;
        ScipChunk();
        return;
    }
    EnterContainer();
    TriangleCount = RecordsLeft(Stream.ReadShort(), 8);
    std::vector<std::array<int, 3>> faces;
    faces.reserve(static_cast<std::size_t>(TriangleCount));
    for (int i = 0; i < TriangleCount; ++i) {
        const int a = Stream.ReadShort();
        const int b = Stream.ReadShort();
        const int c = Stream.ReadShort();
        Stream.ReadShort(); // edge visibility flags
        if (std::max({a, b, c}) >= Surface->no_verts) {
            damaged = true;
            continue;
        }
        faces.push_back({a, b, c});
    }
    Surface->ReserveTriangles(static_cast<int>(faces.size()));
    for (const auto& [a, b, c] : faces)
        Surface->AddTriangle(a, b, c);
}

// Materials apply to whole meshes: the named brush repaints every surface so far.
void T3DSLoader::ReadFaceMatList() {
    const std::string name = ReadCString();
    DebugLog(name);
    const auto match = std::find_if(Brushs.begin(), Brushs.end(),
                                    [&](const auto& brush) { return brush->name == name; });
    if (match != Brushs.end()) Mesh->PaintMesh(**match);
    // The face indices that follow are passed over with the rest of the chunk.
}

// Entries beyond the vertex list describe no vertex and are passed over.
void T3DSLoader::ReadTexCoords() {
    if (!Surface) {
        damaged = true;
        return;
    }
    const int count = RecordsLeft(Stream.ReadShort(), 8);
    for (int i = 0; i < count; ++i) {
        const float u = Stream.ReadFloat();
        const float v = Stream.ReadFloat();
        if (i >= Surface->no_verts) continue;
        Surface->VertexTexCoords(i, u, -v, 0, 0);
        Surface->VertexTexCoords(i, u, -v, 0, 1);
    }
}

// Material colours are not decoded: every material is white.
void T3DSLoader::ReadBrushBlock() {
    Brush = TBrush::CreateBrush(255, 255, 255);
    Brushs.push_back(Brush);
    EnterContainer();
}

void T3DSLoader::ReadMaterialName() {
    const std::string name = ReadCString();
    if (!Brush) {
        damaged = true;
        return;
    }
    Brush->name = name;
}

// The map's parameters land in this texture until its file is loaded in its place.
void T3DSLoader::ReadMap(int id) {
    Texture = std::make_shared<TTexture>();
    TextureLayer = id;
    EnterContainer();
}

void T3DSLoader::LoadMap() {
    const std::string file = ReadCString();
    const bool exists = FileExists(file);
    DebugLog(file);
    if (!exists) {
        ReportFileProblem(url_, "texture not found: " + file);
        return;
    }
    if (!Brush) {
        damaged = true;
        return;
    }
    auto loaded = TTexture::LoadTexture(file, masked);
    if (!loaded) return;
    Texture = loaded;
    Brush->BrushTexture(Texture, 0, TextureLayer == MAT_TEXMAP ? 0 : 1);
}

void T3DSLoader::ReadMapParameter() {
    const float value = Stream.ReadFloat();
    if (!Texture) {
        damaged = true;
        return;
    }
    switch (ChunkID) {
    case MAP_VSCALE:
        Texture->v_scale = value;
        break;
    case MAP_USCALE:
        Texture->u_scale = value;
        break;
    case MAP_UOFFSET:
        Texture->u_pos = value;
        break;
    case MAP_VOFFSET:
        Texture->v_pos = value;
        break;
    case MAP_ANGLE:
        Texture->angle = value;
        break;
    default:
        break;
    }
}

// A file that made no surface shows two zeros. The loader's lines (map and material
// names, counts) go to the debug log, which a program turns on with EnableDebugLog.
void T3DSLoader::PrintCounts() const {
    const int index_length = Surface ? static_cast<int>(Surface->tris.size()) : 0;
    DebugLog(std::to_string(index_length));
    DebugLog(std::to_string(Surface ? Surface->no_verts : 0));
}
