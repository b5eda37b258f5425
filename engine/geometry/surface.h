// TSurface: one drawable batch of a mesh. Growable vertex arrays (position,
// normal, colour, two texture-coordinate sets, bone weights), 16-bit triangle
// indices into them, the surface's own brush, and the buffer objects it draws from.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/brush.h"
#include "render/device.h"

// The arrays are laid out as OpenGL draws them and hold the engine's internal
// space, while every vertex operation takes and returns the public one:
//  - the stored z (and normal z) is the negation of the public z;
//  - each triangle's corners are stored in reverse: entries 3t, 3t+1, 3t+2 hold
//    the corners 2, 1, 0 given to AddTriangle.
// Whatever reads the arrays directly (drawing, bounds, normals, mesh edits) works
// on the stored values.
class TSurface {
  public:
    // Bits of reset_vbo: which arrays changed since the buffers were last filled.
    enum ResetBit : int {
        RESET_COORDS = 1,
        RESET_TEX_COORDS = 2, // both sets
        RESET_NORMALS = 4,
        RESET_COLORS = 8,
        RESET_TRIS = 16,
        RESET_ALL = -1,
    };

    int no_verts = 0;
    int no_tris = 0;
    std::vector<std::uint16_t> tris;     // 3 per triangle, corners reversed; low 16 bits only
    std::vector<float> vert_coords;      // x, y, -z
    std::vector<float> vert_tex_coords0; // u, v
    std::vector<float> vert_tex_coords1; // u, v
    std::vector<float> vert_norm;        // nx, ny, -nz
    std::vector<float> vert_col;         // red, green, blue, alpha in 0..1
    // Up to four bones per vertex; sized and filled by the model loader only.
    std::vector<int> vert_bone1_no, vert_bone2_no, vert_bone3_no, vert_bone4_no;
    std::vector<float> vert_weight1, vert_weight2, vert_weight3, vert_weight4;
    TBrush brush; // never shared: painting copies values into it
    int vbo_enabled;
    // The device's buffers (one per render::BufferSlot); 0 = not made. Dead once
    // the display that made them closes, and made again at the next draw.
    render::BuffersId buffers = 0;
    // Capacities. Once the first vertex (triangle) is added the arrays hold exactly
    // this many vertices (triangles); the spare entries past the counts are zero.
    int vert_array_size = 1;
    int tri_array_size = 1;
    int vmin = 1000000, vmax = 0; // vertex range the triangles use (model loader)
    int reset_vbo = RESET_ALL;
    int alpha_enable = 0; // drawn with the transparent surfaces this frame
    // Counts the vertex and triangle edits (adding, moving, clearing), so that a
    // collision tree built from the surface can tell it has changed since.
    int shape_edits = 0;

    TSurface(); // vbo_enabled from the engine-wide setting
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;
    ~TSurface(); // frees the buffer objects, if any were made

    // Orders opaque surfaces before transparent ones: 1, -1 or 0 by alpha_enable.
    int Compare(const std::shared_ptr<TSurface>& other) const;
    std::shared_ptr<TSurface> Copy() const; // deep, with its own (not yet made) buffers
    int PaintSurface(const TBrush& brush);
    int ClearSurface(int clear_verts = 1, int clear_tris = 1);
    int AddVertex(float x, float y, float z, float u = 0, float v = 0, float w = 0);
    int AddTriangle(int a, int b, int c); // returns the new triangle count
    // Room for count vertices (triangles) about to be added, made at once: the same
    // capacity as adding them one by one reaches, without the copies on the way.
    void ReserveVertices(int count);
    void ReserveTriangles(int count);
    int CountVertices() const;
    int CountTriangles() const;

    // Vertex setters and readers. An index outside the arrays is ignored on writing
    // and reads as 0; so does a texture-coordinate set other than 0 or 1.
    int VertexCoords(int vid, float x, float y, float z);
    int VertexColor(int vid, float red, float green, float blue, float alpha = 1); // 0..255
    int VertexNormal(int vid, float nx, float ny, float nz);
    int VertexTexCoords(int vid, float u, float v, float w = 0, int coord_set = 0);
    float VertexX(int vid) const;
    float VertexY(int vid) const;
    float VertexZ(int vid) const;
    float VertexRed(int vid) const;
    float VertexGreen(int vid) const;
    float VertexBlue(int vid) const;
    float VertexAlpha(int vid) const;
    float VertexNX(int vid) const;
    float VertexNY(int vid) const;
    float VertexNZ(int vid) const;
    float VertexU(int vid, int coord_set = 0) const;
    float VertexV(int vid, int coord_set = 0) const;
    float VertexW(int vid, int coord_set = 0) const; // always 0
    // Corner 0, 1 or 2 in the order given to AddTriangle; 0 for a missing triangle.
    int TriangleVertex(int tri, int corner) const;
    int UpdateNormals(); // nothing: normals are the mesh's work
    // Face normal (not normalised) of a triangle, public convention.
    float TriangleNX(int tri) const;
    float TriangleNY(int tri) const;
    float TriangleNZ(int tri) const;
    // Need the display. UpdateVBO makes the buffers if needed and refills the
    // changed ones; any buffer filled with fewer vertices than no_verts is refilled.
    // Both do nothing where the driver has no buffer objects.
    int UpdateVBO();
    int FreeVBO();
    // Whether the driver offers buffer objects (their entry points are loaded).
    static bool BuffersAvailable();
    // Whether the surface is drawn from its buffer objects, not client arrays.
    bool DrawsFromBuffers() const;
    static int RemoveTri(const std::shared_ptr<TSurface>& surf, int tri);

    // False while some triangle names a vertex the surface does not have (after
    // ClearSurface(1, 0), or triangles added before their vertices): such a surface
    // must not be drawn, since OpenGL would read past the vertex arrays.
    bool TrianglesInRange() const;

  private:
    int max_corner = -1;   // highest vertex index stored in tris
    int vbo_no_verts = -1; // vertex count the vertex buffers were last filled with

    // Capacity for count vertices (triangles), grown as adding them one by one would.
    void GrowVertices(int count);
    void GrowTriangles(int count);
};
