// The generated media folder: every picture the demo loads decodes at its size
// and in the format its name says; the text pictures keep clear of the edges
// the demo cuts off; the 3DS models hold the chunks, objects, materials and
// geometry they were built with, read both by a small chunk walker here and by
// lib3ds; and the generator makes the same bytes on every run.
#include <gtest/gtest.h>

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/pixmap.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
const fs::path kMedia = VANTOR_MEDIA_DIR;

Bytes ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

uint32_t U16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// What the start of a file must be for the format its extension names; BMP
// files are uncompressed 24-bit ones.
void ExpectFormatOfItsName(const fs::path& path) {
    const Bytes bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 34u) << path;
    const std::string extension = path.extension().string();
    if (extension == ".png") {
        EXPECT_EQ(0, std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8)) << path;
    } else if (extension == ".jpg") {
        EXPECT_EQ(0, std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3)) << path;
    } else {
        ASSERT_EQ(".bmp", extension);
        EXPECT_EQ(0, std::memcmp(bytes.data(), "BM", 2)) << path;
        EXPECT_EQ(24u, U16(bytes, 28)) << path << ": bits per pixel";
        EXPECT_EQ(0u, U32(bytes, 30)) << path << ": compression";
    }
}

struct PictureCase {
    const char* file;
    int width, height;
};

// Cell layouts follow from the sizes: scroll.png is 256 cells of 8 x 64 in one
// row; the text pictures 16 x 16 cells of 24 (textos/bola.png of 16).
const PictureCase kPictures[] = {
    {"loading.png", 800, 400},      {"bola.bmp", 256, 256},          {"cubo.bmp", 512, 512},
    {"nave.png", 512, 512},         {"shadow.png", 128, 128},        {"shadow2.png", 128, 128},
    {"spheremap.jpg", 256, 256},    {"rampa_circulo.png", 256, 256}, {"rampa_linea.bmp", 64, 256},
    {"baldosa.png", 128, 128},      {"baldosa3.png", 256, 256},      {"scroll.png", 2048, 64},
    {"textos/code.png", 384, 384},  {"textos/music.png", 384, 384},  {"textos/amor.png", 384, 384},
    {"textos/party.png", 384, 384}, {"textos/zandro.png", 384, 384}, {"textos/title.png", 384, 384},
    {"textos/bola.png", 256, 256},
};

TEST(Media, EveryPictureDecodesAtItsSizeInTheFormatOfItsName) {
    for (const PictureCase& picture : kPictures) {
        SCOPED_TRACE(picture.file);
        const PixmapPtr pixmap = LoadPixmap((kMedia / picture.file).string());
        ASSERT_TRUE(pixmap);
        EXPECT_EQ(picture.width, pixmap->width);
        EXPECT_EQ(picture.height, pixmap->height);
        ExpectFormatOfItsName(kMedia / picture.file);
    }
}

// A text picture's tiles are drawn 24 apart about their middles (12, 12) from
// x = 0 or 400 and y = 10, and jitter by 2: the first 14 columns of a text on
// the left and the first 4 rows fall outside the picture. The letters keep out
// of them and fill a fair part of the rest.
TEST(Media, TextPicturesKeepClearOfTheEdgesTheDemoCutsOff) {
    for (const char* file :
         {"code.png", "music.png", "amor.png", "party.png", "zandro.png", "title.png"}) {
        SCOPED_TRACE(file);
        const PixmapPtr pixmap =
            ConvertPixmap(LoadPixmap((kMedia / "textos" / file).string()), PixelFormat::RGBA8888);
        ASSERT_TRUE(pixmap);
        int opaque = 0, stray = 0;
        for (int y = 0; y < pixmap->height; ++y) {
            for (int x = 0; x < pixmap->width; ++x) {
                const uint8_t alpha = pixmap->PixelPtr(x, y)[3];
                if (alpha > 127) ++opaque;
                if (alpha > 0 && (x < 16 || y < 4)) ++stray;
            }
        }
        EXPECT_EQ(0, stray);
        EXPECT_GT(opaque, pixmap->width * pixmap->height / 20);
    }
}

// ---- The models, as the chunk walker below reads them ----

struct Point {
    float x, y, z;
};

struct Object {
    std::string name, material;
    std::vector<Point> vertices;
    size_t tex_coords = 0;
    std::vector<std::array<uint32_t, 3>> faces;
    size_t faces_in_material = 0;
};

struct Model {
    std::map<std::string, std::string> textures; // by material name
    std::vector<Object> objects;
};

// Walks the chunk tree, checking that every chunk fits inside its parent and
// gathering materials and objects from the chunks the engine's loader reads.
class ChunkWalker {
  public:
    explicit ChunkWalker(Bytes bytes) : bytes_(std::move(bytes)) {}

    Model Read() {
        EXPECT_GE(bytes_.size(), 6u);
        if (bytes_.size() < 6) return {};
        EXPECT_EQ(0x4D4Du, U16(bytes_, 0));
        EXPECT_EQ(bytes_.size(), U32(bytes_, 2)) << "main chunk length";
        Walk(0, bytes_.size());
        return model_;
    }

  private:
    void Walk(size_t at, size_t end) {
        while (at < end) {
            ASSERT_LE(at + 6, end) << "chunk header at " << at;
            const uint32_t id = U16(bytes_, at), length = U32(bytes_, at + 2);
            ASSERT_GE(length, 6u) << "chunk " << std::hex << id;
            ASSERT_LE(at + length, end) << "chunk " << std::hex << id << " overruns its parent";
            Enter(id, at + 6, at + length);
            at += length;
        }
    }

    void Enter(uint32_t id, size_t at, size_t end) {
        switch (id) {
        case 0x4D4D:
        case 0x3D3D:
        case 0x4100:
        case 0xA010:
        case 0xA020:
        case 0xA030:
        case 0xA200:
            return Walk(at, end);
        case 0xAFFF:
            material_.clear();
            return Walk(at, end);
        case 0xA000:
            material_ = String(at);
            model_.textures[material_];
            return;
        case 0xA300:
            model_.textures[material_] = String(at);
            return;
        case 0x4000:
            model_.objects.push_back({String(at), {}, {}, 0, {}, 0});
            return Walk(at + model_.objects.back().name.size() + 1, end);
        case 0x4110:
            return ReadVertices(at);
        case 0x4140:
            object().tex_coords = U16(bytes_, at);
            return;
        case 0x4120:
            ReadFaces(at);
            return Walk(at + 2 + 8 * object().faces.size(), end);
        case 0x4130:
            object().material = String(at);
            object().faces_in_material = U16(bytes_, at + object().material.size() + 1);
            return;
        }
    }

    std::string String(size_t at) const {
        std::string text;
        while (at < bytes_.size() && bytes_[at] != 0)
            text += static_cast<char>(bytes_[at++]);
        return text;
    }

    float F32(size_t at) const {
        const uint32_t bits = U32(bytes_, at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    void ReadVertices(size_t at) {
        const uint32_t count = U16(bytes_, at);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t p = at + 2 + 12 * i;
            object().vertices.push_back({F32(p), F32(p + 4), F32(p + 8)});
        }
    }

    void ReadFaces(size_t at) {
        const uint32_t count = U16(bytes_, at);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t p = at + 2 + 8 * i;
            object().faces.push_back({U16(bytes_, p), U16(bytes_, p + 2), U16(bytes_, p + 4)});
        }
    }

    Object& object() {
        if (model_.objects.empty()) model_.objects.emplace_back();
        return model_.objects.back();
    }

    Bytes bytes_;
    Model model_;
    std::string material_;
};

struct ObjectCase {
    const char* name;
    size_t vertices, faces;
    bool closed; // watertight, so its faces can be checked to enclose it from outside
};

struct ModelCase {
    const char* file;
    const char* material;
    const char* texture;
    std::vector<ObjectCase> objects;
};

const ModelCase kModels[] = {
    {"nave2.3ds",
     "Nave",
     "nave.png",
     {{"Casco", 2130, 3920, true},
      {"Cabina", 362, 608, false},
      {"Alas", 572, 960, false},
      {"Aletas", 308, 480, false},
      {"Motores", 836, 1360, true}}},
    {"bola2.3ds", "Bola", "bola.bmp", {{"Bola", 1223, 2208, true}}},
    {"cubo4.3ds", "Cubo", "bola.bmp", {{"Cubo", 96, 108, true}}},
    {"suelo.3ds", "Suelo", "baldosa.png", {{"Suelo", 19397, 38232, false}}},
    {"baldosa3.3ds", "Baldosa", "baldosa3.png", {{"Baldosa", 32, 26, false}}},
    {"shadow.3ds", "Sombra", "shadow2.png", {{"Sombra", 4, 2, false}}},
};

Model ReadModel(const char* file) { return ChunkWalker(ReadFile(kMedia / file)).Read(); }

TEST(Media, ModelsHoldTheObjectsAndMaterialsTheyWereBuiltWith) {
    for (const ModelCase& expected : kModels) {
        SCOPED_TRACE(expected.file);
        const Model model = ReadModel(expected.file);
        ASSERT_EQ(1u, model.textures.size());
        EXPECT_EQ(expected.texture, model.textures.at(expected.material));
        EXPECT_TRUE(LoadPixmap((kMedia / expected.texture).string())) << "the material's map";
        ASSERT_EQ(expected.objects.size(), model.objects.size());
        for (size_t k = 0; k < expected.objects.size(); ++k) {
            const ObjectCase& want = expected.objects[k];
            const Object& got = model.objects[k];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(want.name, got.name);
            EXPECT_EQ(want.vertices, got.vertices.size());
            EXPECT_EQ(want.vertices, got.tex_coords);
            EXPECT_EQ(want.faces, got.faces.size());
            EXPECT_EQ(expected.material, got.material);
            EXPECT_EQ(want.faces, got.faces_in_material);
            for (const auto& face : got.faces)
                for (uint32_t corner : face)
                    ASSERT_LT(corner, got.vertices.size());
        }
    }
}

// lib3ds, an independent reader, finds the same objects (which it keeps in an
// order of its own), counts and material.
TEST(Media, Lib3dsReadsEveryModel) {
    for (const ModelCase& expected : kModels) {
        SCOPED_TRACE(expected.file);
        Lib3dsFile* file = lib3ds_file_load((kMedia / expected.file).string().c_str());
        ASSERT_NE(nullptr, file);
        ASSERT_NE(nullptr, file->materials);
        EXPECT_STREQ(expected.material, file->materials->name);
        EXPECT_STREQ(expected.texture, file->materials->texture1_map.name);
        EXPECT_EQ(nullptr, file->materials->next);
        size_t found = 0;
        for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
            SCOPED_TRACE(mesh->name);
            const auto want = std::find_if(
                expected.objects.begin(), expected.objects.end(),
                [&](const ObjectCase& object) { return object.name == std::string(mesh->name); });
            ASSERT_NE(expected.objects.end(), want);
            ++found;
            EXPECT_EQ(want->vertices, mesh->points);
            EXPECT_EQ(want->vertices, mesh->texels);
            EXPECT_EQ(want->faces, mesh->faces);
            ASSERT_GT(mesh->faces, 0u);
            EXPECT_STREQ(expected.material, mesh->faceL[0].material);
        }
        EXPECT_EQ(expected.objects.size(), found);
        lib3ds_file_free(file);
    }
}

// ---- Geometry: faces outwards, shapes where the demo places them ----

Point Minus(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point Cross(Point a, Point b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Point a, Point b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }

// The engine draws the side from which a face's corners run clockwise: the
// side (b - a) x (c - b) points to.
Point FaceNormal(const Object& object, const std::array<uint32_t, 3>& face) {
    const Point a = object.vertices[face[0]], b = object.vertices[face[1]],
                c = object.vertices[face[2]];
    return Cross(Minus(b, a), Minus(c, b));
}

// A closed surface faces outwards when every edge is run once each way by the
// faces on its two sides (matching positions, as split seams repeat vertices)
// and the volume it encloses with that winding is positive.
void ExpectClosedAndOutward(const Object& object) {
    auto key = [&](uint32_t v) {
        const Point p = object.vertices[v];
        return std::array<long, 3>{std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                                   std::lround(p.z * 1e4)};
    };
    std::map<std::array<std::array<long, 3>, 2>, int> edges;
    double volume = 0;
    for (const auto& face : object.faces) {
        for (int k = 0; k < 3; ++k)
            ++edges[{key(face[k]), key(face[(k + 1) % 3])}];
        volume += Dot(object.vertices[face[0]], FaceNormal(object, face)) / 6;
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge[1], edge[0]});
        if (reverse == edges.end() || reverse->second != count) ++unmatched;
    }
    EXPECT_EQ(0, unmatched) << "edges not run once each way";
    EXPECT_GT(volume, 0) << "faces turned inwards";
}

struct Bounds {
    Point min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

Bounds BoundsOf(const Model& model) {
    Bounds bounds;
    for (const Object& object : model.objects)
        for (const Point& p : object.vertices) {
            bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y),
                          std::min(bounds.min.z, p.z)};
            bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y),
                          std::max(bounds.max.z, p.z)};
        }
    return bounds;
}

void ExpectBounds(const Model& model, Point min, Point max) {
    const Bounds bounds = BoundsOf(model);
    EXPECT_NEAR(min.x, bounds.min.x, 1e-4);
    EXPECT_NEAR(min.y, bounds.min.y, 1e-4);
    EXPECT_NEAR(min.z, bounds.min.z, 1e-4);
    EXPECT_NEAR(max.x, bounds.max.x, 1e-4);
    EXPECT_NEAR(max.y, bounds.max.y, 1e-4);
    EXPECT_NEAR(max.z, bounds.max.z, 1e-4);
}

TEST(Media, ClosedShapesFaceOutwards) {
    for (const ModelCase& expected : kModels) {
        const Model model = ReadModel(expected.file);
        for (size_t k = 0; k < expected.objects.size() && k < model.objects.size(); ++k) {
            if (!expected.objects[k].closed) continue;
            SCOPED_TRACE(std::string(expected.file) + " " + expected.objects[k].name);
            ExpectClosedAndOutward(model.objects[k]);
        }
    }
}

// The floor, the shadow and the tunnel tile are seen only from above (the
// tile from the tunnel's axis once the demo stands it up).
TEST(Media, FlatShapesFaceUp) {
    for (const char* file : {"suelo.3ds", "shadow.3ds", "baldosa3.3ds"}) {
        SCOPED_TRACE(file);
        const Model model = ReadModel(file);
        ASSERT_EQ(1u, model.objects.size());
        for (const auto& face : model.objects[0].faces)
            ASSERT_GT(FaceNormal(model.objects[0], face).y, 0);
    }
}

// Each model sits in the space the demo uses it in: the ball has radius 1.5
// about its origin; the cube of edge 3 stands on y = 0 with an edge along the
// x axis, which the demo turns to the back of its pivot and rolls over; the
// floor reaches 5 all round, so that stretched by 80 (400 units, past the fog
// of every view of the cubes) or by 28 under the ball its edge stays out of
// sight; the shadow lies just over the floor; the tile lies face up, 5.1 x 4.2
// so that scaled by 1.5 eight of them fit an octagon of radius 10 in rings 7
// apart.
TEST(Media, ModelsSitWhereTheDemoPlacesThem) {
    ExpectBounds(ReadModel("bola2.3ds"), {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f});
    ExpectBounds(ReadModel("cubo4.3ds"), {-1.5f, 0, 0}, {1.5f, 3, 3});
    ExpectBounds(ReadModel("suelo.3ds"), {-5, 0, -5}, {5, 0, 5});
    ExpectBounds(ReadModel("shadow.3ds"), {-2, 0.02f, -2}, {2, 0.02f, 2});
    ExpectBounds(ReadModel("baldosa3.3ds"), {-2.55f, 0, -2.1f}, {2.55f, 0.3f, 2.1f});
    for (const Object& object : ReadModel("bola2.3ds").objects)
        for (const Point& p : object.vertices)
            ASSERT_NEAR(1.5, std::sqrt(Dot(p, p)), 1e-4);
}

// The ship turns about its origin 2.5 units in front of a camera that sees
// 1.25 units up and down there, so it stays within that reach; it points
// along +z, its nose the farthest point ahead.
TEST(Media, ShipFitsThePictureWithItsNoseForward) {
    const Model ship = ReadModel("nave2.3ds");
    Point nose{0, 0, -1e9f};
    for (const Object& object : ship.objects)
        for (const Point& p : object.vertices) {
            EXPECT_LT(std::sqrt(Dot(p, p)), 1.2) << object.name;
            if (p.z > nose.z) nose = p;
        }
    EXPECT_NEAR(0, nose.x, 1e-4);
    EXPECT_GT(nose.z, 0.9f);
    EXPECT_LT(-BoundsOf(ship).min.z, nose.z);
}

// ---- Determinism ----

std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder));
    std::sort(files.begin(), files.end());
    return files;
}

// Two runs into fresh folders give the same files with the same bytes, the
// encoded music included.
TEST(Media, GeneratorMakesTheSameBytesOnEveryRun) {
    const fs::path root = fs::temp_directory_path() / ("vantor-media-" + std::to_string(getpid()));
    const fs::path first = root / "first", second = root / "second";
    for (const fs::path& folder : {first, second}) {
        const std::string command =
            std::string("\"") + VANTOR_MEDIAGEN + "\" \"" + folder.string() + "\" > /dev/null";
        ASSERT_EQ(0, std::system(command.c_str())) << command;
    }
    const std::vector<fs::path> files = FilesUnder(first);
    EXPECT_EQ(files, FilesUnder(second));
    EXPECT_GE(files.size(), std::size(kPictures) + std::size(kModels));
    EXPECT_NE(std::find(files.begin(), files.end(), fs::path("telvar.ogg")), files.end());
    for (const fs::path& file : files)
        EXPECT_TRUE(ReadFile(first / file) == ReadFile(second / file)) << file;
    fs::remove_all(root);
}

} // namespace
