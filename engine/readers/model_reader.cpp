#include "readers/model_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "geometry/mesh.h"
#include "platform/filesystem.h"
#include "platform/log.h"
#include "platform/stream.h"
#include "readers/byte_reader.h"
#include "readers/chunks_3ds.h"
#include "readers/loader_3ds.h"
#include "readers/loader_b3d.h"
#include "readers/loader_gltf.h"
#include "readers/loader_obj.h"

namespace {

// How much of a file's head is looked at to tell its format: enough for an OBJ
// file's first statements after its comments.
constexpr int head_size = 4096;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    return std::equal(
        end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// What the head says, when it says anything.
std::optional<TModelReader::Format> FormatByContent(std::string_view head) {
    const int id = head.size() >= 2 ? static_cast<unsigned char>(head[0]) |
                                          static_cast<unsigned char>(head[1]) << 8
                                    : -1;
    if (id == chunks_3ds::MAIN3DS) return TModelReader::Format::ThreeDS;
    if (head.substr(0, 4) == "BB3D") return TModelReader::Format::B3D;
    if (TGltfLoader::LooksLikeGltf(head)) return TModelReader::Format::GLTF;
    if (TObjLoader::LooksLikeObj(head)) return TModelReader::Format::OBJ;
    return std::nullopt;
}

// The name decides when the head does not: ".3ds" exactly is 3DS, ".gltf", ".glb"
// and ".obj" in any case are theirs, and anything else is B3D.
TModelReader::Format FormatByName(const std::string& file) {
    if (EndsWith(file, ".3ds")) return TModelReader::Format::ThreeDS;
    if (EndsWithIgnoringCase(file, ".gltf") || EndsWithIgnoringCase(file, ".glb"))
        return TModelReader::Format::GLTF;
    if (EndsWithIgnoringCase(file, ".obj")) return TModelReader::Format::OBJ;
    return TModelReader::Format::B3D;
}

TModelReader::Format FormatOf(const std::string& file, std::string_view head) {
    return FormatByContent(head).value_or(FormatByName(file));
}

// LoadMesh's collapsing of a hierarchy read: into a new mesh, the hierarchy freed.
std::shared_ptr<TMesh> Collapse(const std::shared_ptr<TEntity>& loaded) {
    if (!loaded) return nullptr;
    loaded->HideEntity();
    auto mesh = std::make_shared<TMesh>();
    if (auto root = std::dynamic_pointer_cast<TMesh>(loaded))
        root->CollapseAnimMesh(mesh);
    else
        TMesh::CollapseChildren(loaded, mesh);
    loaded->FreeEntity();
    return mesh;
}

std::shared_ptr<TEntity> Read(const std::string& file, TByteReader bytes,
                              TModelReader::Format format, const std::shared_ptr<TEntity>& parent) {
    switch (format) {
    case TModelReader::Format::ThreeDS:
        return T3DSLoader::Load(file, std::move(bytes));
    case TModelReader::Format::GLTF:
        return TGltfLoader::Load(file, std::move(bytes), parent);
    case TModelReader::Format::OBJ:
        return TObjLoader::Load(file, std::move(bytes), parent);
    case TModelReader::Format::B3D:
        break;
    }
    return TModel::LoadAnimB3D(file, std::move(bytes), parent);
}

} // namespace

TModelReader::Format TModelReader::ChooseFormat(const std::string& file) {
    std::string head;
    if (auto stream = ReadFile(file)) head = stream->ReadString(head_size);
    return FormatOf(file, head);
}

std::shared_ptr<TEntity> TModelReader::LoadAnimMesh(const std::string& file,
                                                    const std::shared_ptr<TEntity>& parent) {
    const FileProblem problem = CheckFile(file);
    if (problem == FileProblem::NotFound) return StandIn(file);
    auto bytes = ReadWhole(file, problem);
    if (!bytes) return nullptr;
    // Read once, for choosing the reader and for reading. The 3DS reader places its
    // mesh at the root: the parent is not used.
    const Format format = FormatOf(file, bytes->Peek(head_size));
    return Read(file, std::move(*bytes), format, parent);
}

// The file is read once, for choosing its reader and for reading it. A 3DS file
// reads as one mesh whose vertices are all white, which collapsing would copy
// unchanged (the copy passes colours through 0..255): its surfaces move into the
// new mesh instead.
std::shared_ptr<TMesh> TModelReader::LoadMesh(const std::string& file) {
    const FileProblem problem = CheckFile(file);
    if (problem == FileProblem::NotFound) return Collapse(StandIn(file));
    auto bytes = ReadWhole(file, problem);
    if (!bytes) return nullptr;
    const Format format = FormatOf(file, bytes->Peek(head_size));
    if (format != Format::ThreeDS) return Collapse(Read(file, std::move(*bytes), format, nullptr));
    auto loaded = T3DSLoader::Load(file, std::move(*bytes));
    if (!loaded) return nullptr;
    auto mesh = std::make_shared<TMesh>();
    mesh->TakeSurfaces(*loaded);
    loaded->FreeEntity();
    return mesh;
}

std::optional<TByteReader> TModelReader::ReadWhole(const std::string& file, FileProblem problem) {
    if (problem != FileProblem::Readable) {
        ReportFileProblem(file, Wording(problem));
        return std::nullopt;
    }
    auto bytes = TByteReader::Load(file);
    if (!bytes) ReportFileProblem(file, "cannot be opened");
    return bytes;
}

std::shared_ptr<TEntity> TModelReader::StandIn(const std::string& file) {
    ReportFileProblem(file, "file not found, a cube stands in for it");
    return TMesh::CreateCube();
}

// ---- TMesh's loading: defined beside the readers, so geometry never reaches up into them

std::shared_ptr<TEntity> TMesh::LoadAnimMesh(const std::string& file,
                                             const std::shared_ptr<TEntity>& parent) {
    return TModelReader::LoadAnimMesh(file, parent);
}

std::shared_ptr<TMesh> TMesh::LoadMesh(const std::string& file,
                                       const std::shared_ptr<TEntity>& parent) {
    auto mesh = TModelReader::LoadMesh(file);
    if (mesh) mesh->Register("Mesh", parent);
    return mesh;
}
