#include "models/model_reader.h"

#include "geometry/mesh.h"
#include "models/chunks_3ds.h"
#include "models/loader_3ds.h"
#include "models/loader_b3d.h"
#include "platform/filesystem.h"
#include "platform/log.h"
#include "platform/stream.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TModelReader::Format TModelReader::ChooseFormat(const std::string& file) {
    std::string head;
    if (auto stream = ReadFile(file)) head = stream->ReadString(4);
    const int id = head.size() >= 2 ? static_cast<unsigned char>(head[0]) |
                                          static_cast<unsigned char>(head[1]) << 8
                                    : -1;
    if (id == chunks_3ds::MAIN3DS) return Format::ThreeDS;
    if (head == "BB3D") return Format::B3D;
    return EndsWith(file, ".3ds") ? Format::ThreeDS : Format::B3D;
}

std::shared_ptr<TEntity> TModelReader::LoadAnimMesh(const std::string& file,
                                                    const std::shared_ptr<TEntity>& parent) {
    if (!FileExists(file)) {
        ReportProblem(file, "file not found, a cube stands in for it");
        return TMesh::CreateCube();
    }
    // The 3DS reader places its mesh at the root: the parent is not used.
    if (ChooseFormat(file) == Format::ThreeDS) return T3DSLoader::Load(file);
    return TModel::LoadAnimB3D(file, parent);
}

// A 3DS file reads as one mesh whose vertices are all white, which collapsing
// would copy unchanged (the copy passes colours through 0..255): its surfaces move
// into the new mesh instead.
std::shared_ptr<TMesh> TModelReader::LoadMesh(const std::string& file) {
    const bool one_mesh = FileExists(file) && ChooseFormat(file) == Format::ThreeDS;
    std::shared_ptr<TEntity> loaded =
        one_mesh ? T3DSLoader::Load(file) : LoadAnimMesh(file, nullptr);
    if (!loaded) return nullptr;
    loaded->HideEntity();
    auto mesh = std::make_shared<TMesh>();
    auto root = std::dynamic_pointer_cast<TMesh>(loaded);
    if (one_mesh)
        mesh->TakeSurfaces(*root);
    else if (root)
        root->CollapseAnimMesh(mesh);
    else
        TMesh::CollapseChildren(loaded, mesh);
    loaded->FreeEntity();
    return mesh;
}

void TModelReader::ReportProblem(const std::string& file, const std::string& problem) {
    PrintError(file + ": " + problem);
}
