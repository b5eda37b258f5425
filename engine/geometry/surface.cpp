/*
 * Stores a surface's vertices and triangles in flat arrays laid out for OpenGL, converting at
 * every accessor between the public convention and the stored one (z negated, triangle corners
 * reversed). Adding vertices or triangles grows the arrays by doubling through GrowVertices and
 * GrowTriangles. Edits record which arrays changed in reset_vbo, and shape changes bump
 * shape_edits. UpdateVBO later uploads only the flagged arrays and clears the bits, refilling
 * every vertex array when the vertex count differs from the last upload.
 */
#include "geometry/surface.h"

#include <algorithm>

#include "core/global.h"

namespace {

// Entries per vertex of each array.
constexpr int coord_size = 3;
constexpr int tex_size = 2;
constexpr int norm_size = 3;
constexpr int col_size = 4;

// Bounds are checked against the array's real size, not no_verts, so a vid past the count but
// inside the capacity reads the zero-filled spare entries.
float Read(const std::vector<float>& array, int vid, int per_vertex, int component) {
    if (vid < 0) return 0.0f;
    const std::size_t at = static_cast<std::size_t>(vid) * per_vertex + component;
    return at < array.size() ? array[at] : 0.0f;
}

bool Write(std::vector<float>& array, int vid, int per_vertex, int component, float value) {
    if (vid < 0) return false;
    const std::size_t at = static_cast<std::size_t>(vid) * per_vertex + component;
    if (at >= array.size()) return false;
    array[at] = value;
    return true;
}

// Smallest power of two above count, from the current capacity upwards.
int GrownCapacity(int capacity, int count) {
    // Needs a capacity of at least 1, which both capacities start at and ClearSurface restores.
    // Example: capacity 1 and count 5 double to 2, 4, 8 and return 8; count 4 with capacity 4 also
    // gives 8, since the test is <=.
    while (capacity <= count)
        capacity *= 2;
    return capacity;
}

bool HoldsVertices(const std::vector<float>& array, int per_vertex, int count) {
    return array.size() >= static_cast<std::size_t>(count) * per_vertex;
}

// Replaces a buffer's content with at most count_bytes of the array (never more
// than it holds).
template <class T>
void Upload(render::BuffersId buffers, render::BufferSlot slot, const std::vector<T>& array,
            std::size_t count_bytes) {
    // Clamping to the array's size keeps the upload from reading past the vector when the byte
    // count asks for more than it holds.
    const std::size_t bytes = std::min(count_bytes, array.size() * sizeof(T));
    render::FillBuffer(buffers, slot, array.data(), bytes);
}

} // namespace

TSurface::TSurface() : vbo_enabled(TGlobal::vbo_enabled) {}

TSurface::~TSurface() { FreeVBO(); }

int TSurface::Compare(const std::shared_ptr<TSurface>& other) const {
    if (!other) return 0;
    if (alpha_enable > other->alpha_enable) return 1;
    if (alpha_enable < other->alpha_enable) return -1;
    return 0;
}

// Buffers, reset_vbo, vbo_no_verts, alpha_enable and shape_edits keep their defaults in the copy,
// so its first UpdateVBO uploads every array.
std::shared_ptr<TSurface> TSurface::Copy() const {
    auto copy = std::make_shared<TSurface>();
    copy->no_verts = no_verts;
    copy->no_tris = no_tris;
    copy->tris = tris;
    copy->vert_coords = vert_coords;
    copy->vert_tex_coords0 = vert_tex_coords0;
    copy->vert_tex_coords1 = vert_tex_coords1;
    copy->vert_norm = vert_norm;
    copy->vert_col = vert_col;
    copy->vert_bone1_no = vert_bone1_no;
    copy->vert_bone2_no = vert_bone2_no;
    copy->vert_bone3_no = vert_bone3_no;
    copy->vert_bone4_no = vert_bone4_no;
    copy->vert_weight1 = vert_weight1;
    copy->vert_weight2 = vert_weight2;
    copy->vert_weight3 = vert_weight3;
    copy->vert_weight4 = vert_weight4;
    copy->brush = brush;
    copy->vbo_enabled = vbo_enabled;
    copy->vert_array_size = vert_array_size;
    copy->tri_array_size = tri_array_size;
    copy->vmin = vmin;
    copy->vmax = vmax;
    copy->max_corner = max_corner;
    return copy;
}

int TSurface::PaintSurface(const TBrush& brush) {
    this->brush.PaintFrom(brush);
    return 0;
}

int TSurface::ClearSurface(int clear_verts, int clear_tris) {
    // Capacities go back to 1 because the vectors are emptied, and the next add regrows them.
    // Clearing only the vertices keeps max_corner, so TrianglesInRange stays false until enough
    // vertices are added again. Bone arrays are left untouched.
    if (clear_verts != 0) {
        no_verts = 0;
        vert_coords.clear();
        vert_tex_coords0.clear();
        vert_tex_coords1.clear();
        vert_norm.clear();
        vert_col.clear();
        vert_array_size = 1;
    }
    if (clear_tris != 0) {
        no_tris = 0;
        tris.clear();
        tri_array_size = 1;
        max_corner = -1;
    }
    reset_vbo = RESET_ALL;
    ++shape_edits;
    return 0;
}

// The arrays are resized to the capacity even when it did not change, so that a
// surface whose arrays were filled by hand still has room for its vertices.
void TSurface::GrowVertices(int count) {
    if (count >= vert_array_size) vert_array_size = GrownCapacity(vert_array_size, count);
    const auto capacity = static_cast<std::size_t>(vert_array_size);
    // Resizing fills new entries with 0, so a vertex's normal and second texture set stay 0 until
    // set.
    vert_coords.resize(capacity * coord_size);
    vert_tex_coords0.resize(capacity * tex_size);
    vert_tex_coords1.resize(capacity * tex_size);
    vert_norm.resize(capacity * norm_size);
    vert_col.resize(capacity * col_size);
}

void TSurface::GrowTriangles(int count) {
    if (count >= tri_array_size) tri_array_size = GrownCapacity(tri_array_size, count);
    tris.resize(static_cast<std::size_t>(tri_array_size) * 3);
}

void TSurface::ReserveVertices(int count) {
    if (count > 0) GrowVertices(no_verts + count);
}

void TSurface::ReserveTriangles(int count) {
    if (count > 0) GrowTriangles(no_tris + count);
}

int TSurface::AddVertex(float x, float y, float z, float u, float v, float) {
    ++no_verts;
    // Growing to the incremented count first makes the writes below land inside the arrays. No
    // reset_vbo bit is set here, because UpdateVBO notices the new count against vbo_no_verts. The
    // w argument is ignored, and the colour starts as opaque white.
    GrowVertices(no_verts);
    const int vid = no_verts - 1;
    Write(vert_coords, vid, coord_size, 0, x);
    Write(vert_coords, vid, coord_size, 1, y);
    Write(vert_coords, vid, coord_size, 2, -z);
    Write(vert_tex_coords0, vid, tex_size, 0, u);
    Write(vert_tex_coords0, vid, tex_size, 1, v);
    for (int k = 0; k < col_size; ++k)
        Write(vert_col, vid, col_size, k, 1.0f);
    ++shape_edits;
    return vid;
}

int TSurface::AddTriangle(int a, int b, int c) {
    ++no_tris;
    GrowTriangles(no_tris);
    // Corners are stored reversed, so AddTriangle(0, 1, 2) stores 2, 1, 0. The cast keeps only the
    // low 16 bits, so 65536 is stored as 0, and max_corner takes the stored values. Nothing checks
    // that the vertices exist yet.
    const std::size_t at = static_cast<std::size_t>(no_tris) * 3 - 3;
    tris[at] = static_cast<std::uint16_t>(c);
    tris[at + 1] = static_cast<std::uint16_t>(b);
    tris[at + 2] = static_cast<std::uint16_t>(a);
    for (std::size_t k = at; k < at + 3; ++k)
        max_corner = std::max<int>(max_corner, tris[k]);
    reset_vbo |= RESET_COORDS | RESET_TEX_COORDS | RESET_TRIS;
    ++shape_edits;
    return no_tris;
}

int TSurface::CountVertices() const { return no_verts; }

int TSurface::CountTriangles() const { return no_tris; }

int TSurface::VertexCoords(int vid, float x, float y, float z) {
    Write(vert_coords, vid, coord_size, 0, x);
    Write(vert_coords, vid, coord_size, 1, y);
    Write(vert_coords, vid, coord_size, 2, -z);
    reset_vbo |= RESET_COORDS;
    ++shape_edits;
    return 0;
}

int TSurface::VertexColor(int vid, float red, float green, float blue, float alpha) {
    // Red, green and blue arrive in 0..255 and are stored in 0..1 (255 becomes 1.0), while alpha
    // is stored as given; the readers scale only the first three back. Colour changes are not
    // counted in shape_edits.
    Write(vert_col, vid, col_size, 0, red / 255.0f);
    Write(vert_col, vid, col_size, 1, green / 255.0f);
    Write(vert_col, vid, col_size, 2, blue / 255.0f);
    Write(vert_col, vid, col_size, 3, alpha);
    reset_vbo |= RESET_COLORS;
    return 0;
}

int TSurface::VertexNormal(int vid, float nx, float ny, float nz) {
    Write(vert_norm, vid, norm_size, 0, nx);
    Write(vert_norm, vid, norm_size, 1, ny);
    Write(vert_norm, vid, norm_size, 2, -nz);
    reset_vbo |= RESET_NORMALS;
    return 0;
}

int TSurface::VertexTexCoords(int vid, float u, float v, float, int coord_set) {
    // A set other than 0 or 1 writes nothing but still flags the texture coordinates for upload.
    if (coord_set == 0 || coord_set == 1) {
        auto& set = coord_set == 0 ? vert_tex_coords0 : vert_tex_coords1;
        Write(set, vid, tex_size, 0, u);
        Write(set, vid, tex_size, 1, v);
    }
    reset_vbo |= RESET_TEX_COORDS;
    return 0;
}

float TSurface::VertexX(int vid) const { return Read(vert_coords, vid, coord_size, 0); }

float TSurface::VertexY(int vid) const { return Read(vert_coords, vid, coord_size, 1); }

float TSurface::VertexZ(int vid) const { return -Read(vert_coords, vid, coord_size, 2); }

float TSurface::VertexRed(int vid) const { return Read(vert_col, vid, col_size, 0) * 255.0f; }

float TSurface::VertexGreen(int vid) const { return Read(vert_col, vid, col_size, 1) * 255.0f; }

float TSurface::VertexBlue(int vid) const { return Read(vert_col, vid, col_size, 2) * 255.0f; }

float TSurface::VertexAlpha(int vid) const { return Read(vert_col, vid, col_size, 3); }

float TSurface::VertexNX(int vid) const { return Read(vert_norm, vid, norm_size, 0); }

float TSurface::VertexNY(int vid) const { return Read(vert_norm, vid, norm_size, 1); }

float TSurface::VertexNZ(int vid) const { return -Read(vert_norm, vid, norm_size, 2); }

float TSurface::VertexU(int vid, int coord_set) const {
    if (coord_set == 0) return Read(vert_tex_coords0, vid, tex_size, 0);
    if (coord_set == 1) return Read(vert_tex_coords1, vid, tex_size, 0);
    return 0.0f;
}

float TSurface::VertexV(int vid, int coord_set) const {
    if (coord_set == 0) return Read(vert_tex_coords0, vid, tex_size, 1);
    if (coord_set == 1) return Read(vert_tex_coords1, vid, tex_size, 1);
    return 0.0f;
}

float TSurface::VertexW(int, int) const { return 0.0f; }

int TSurface::TriangleVertex(int tri, int corner) const {
    if (tri < 0 || tri >= no_tris || corner < 0 || corner > 2) return 0;
    // Because entries are stored reversed, corner c of triangle t sits at 3t + 2 - c. After
    // AddTriangle(0, 1, 2), corner 0 reads entry 2, which holds 0.
    const std::size_t at = static_cast<std::size_t>(tri) * 3 + (2 - corner);
    return at < tris.size() ? tris[at] : 0;
}

int TSurface::UpdateNormals() { return 0; }

namespace {

struct Edges {
    float ax, ay, az, bx, by, bz;
};

// a = p1 - p0 and b = p2 - p1 over the triangle's corners in the given order.
Edges TriangleEdges(const TSurface& surf, int tri) {
    // Reads go through the public accessors, so the edges and the normals built from them are in
    // public coordinates.
    const int v0 = surf.TriangleVertex(tri, 0);
    const int v1 = surf.TriangleVertex(tri, 1);
    const int v2 = surf.TriangleVertex(tri, 2);
    return {surf.VertexX(v1) - surf.VertexX(v0), surf.VertexY(v1) - surf.VertexY(v0),
            surf.VertexZ(v1) - surf.VertexZ(v0), surf.VertexX(v2) - surf.VertexX(v1),
            surf.VertexY(v2) - surf.VertexY(v1), surf.VertexZ(v2) - surf.VertexZ(v1)};
}

} // namespace

float TSurface::TriangleNX(int tri) const {
    const Edges e = TriangleEdges(*this, tri);
    // Cross product a × b. Example: corners (0,0,0), (1,0,0), (0,1,0) give a = (1,0,0) and b =
    // (-1,1,0), so the normal is (0, 0, 1).
    return e.ay * e.bz - e.az * e.by;
}

float TSurface::TriangleNY(int tri) const {
    const Edges e = TriangleEdges(*this, tri);
    return e.az * e.bx - e.ax * e.bz;
}

float TSurface::TriangleNZ(int tri) const {
    const Edges e = TriangleEdges(*this, tri);
    return e.ax * e.by - e.ay * e.bx;
}

bool TSurface::BuffersAvailable() { return render::BuffersAvailable(); }

bool TSurface::DrawsFromBuffers() const { return vbo_enabled != 0 && BuffersAvailable(); }

int TSurface::UpdateVBO() {
    if (!BuffersAvailable()) return 0;
    // RESET_ALL is -1 with every bit set, so it is narrowed to 31, the five defined bits. When
    // there are no buffer objects, the early return above leaves reset_vbo as it is, and the flags
    // pile up for a later call.
    int changed = reset_vbo == RESET_ALL ? 31 : reset_vbo;
    // New buffers (first use, or the display that held the old ones closed) take every array.
    if (!render::LiveBuffers(buffers)) {
        buffers = render::CreateBuffers();
        changed = 31;
    }
    // Vertices added since the last fill leave every vertex buffer short.
    if (no_verts != vbo_no_verts)
        changed |= RESET_COORDS | RESET_TEX_COORDS | RESET_NORMALS | RESET_COLORS;

    // Byte counts are vertices times entries times element size: 12 for three floats, 8 for two,
    // 16 for four, and 6 per triangle of three 16-bit indices. For example, 10 vertices upload 120
    // bytes of coordinates.
    const auto verts = static_cast<std::size_t>(no_verts);
    if (changed & RESET_COORDS)
        Upload(buffers, render::SLOT_COORDS, vert_coords, verts * 12);
    if (changed & RESET_TEX_COORDS) {
        Upload(buffers, render::SLOT_TEX_COORDS0, vert_tex_coords0, verts * 8);
        Upload(buffers, render::SLOT_TEX_COORDS1, vert_tex_coords1, verts * 8);
    }
    if (changed & RESET_NORMALS)
        Upload(buffers, render::SLOT_NORMALS, vert_norm, verts * 12);
    if (changed & RESET_COLORS)
        Upload(buffers, render::SLOT_COLORS, vert_col, verts * 16);
    if (changed & RESET_TRIS)
        Upload(buffers, render::SLOT_TRIS, tris, static_cast<std::size_t>(no_tris) * 6);
    vbo_no_verts = no_verts;
    reset_vbo = 0;
    return 0;
}

int TSurface::FreeVBO() {
    if (buffers == 0) return 0;
    render::DeleteBuffers(buffers); // nothing for buffers of a closed display
    buffers = 0;
    // The -1 makes the next UpdateVBO see a changed vertex count even for an empty surface, so
    // every vertex buffer is refilled.
    vbo_no_verts = -1;
    return 0;
}

int TSurface::RemoveTri(const std::shared_ptr<TSurface>& surf, int tri) {
    if (!surf) return 0;
    // Corners are read in public order and re-added through AddTriangle, which reverses them
    // again, so each kept triangle is stored as before. Later triangles move down one index. A tri
    // outside the range removes nothing, but the list is still rebuilt, which recomputes
    // max_corner.
    std::vector<std::array<int, 3>> kept;
    for (int t = 0; t < surf->no_tris; ++t) {
        if (t == tri) continue;
        kept.push_back(
            {surf->TriangleVertex(t, 0), surf->TriangleVertex(t, 1), surf->TriangleVertex(t, 2)});
    }
    surf->ClearSurface(0, 1);
    for (const auto& corners : kept)
        surf->AddTriangle(corners[0], corners[1], corners[2]);
    return 0;
}

bool TSurface::TrianglesInRange() const {
    // No triangle has been added since the last clear, so nothing can index past the arrays.
    if (max_corner < 0) return true;
    // Example: max_corner 7 needs no_verts of at least 8, plus at least 24 coordinate, 16 texture,
    // 24 normal and 32 colour entries.
    const int needed = max_corner + 1;
    return needed <= no_verts && HoldsVertices(vert_coords, coord_size, needed) &&
           HoldsVertices(vert_tex_coords0, tex_size, needed) &&
           HoldsVertices(vert_tex_coords1, tex_size, needed) &&
           HoldsVertices(vert_norm, norm_size, needed) && HoldsVertices(vert_col, col_size, needed);
}
