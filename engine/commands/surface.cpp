// Surface commands: forward to TSurface. A missing surface is left alone: setters
// return 0, readers 0.
#include "vantor.h"

#include "geometry/brush.h"
#include "geometry/surface.h"

// Wraps TSurface for vertex and triangle editing. Each command checks the surface handle, and the
// brush where one is used, before calling the surface's method. Vertices are added first and
// triangles then refer to their indices; CreatePlane builds its grid this way, starting at index
// 0. A missing surface also returns 0 from AddVertex, the same number as a real first vertex.
int AddVertex(const SurfacePtr& surf, float x, float y, float z, float u, float v, float w) {
    return surf ? surf->AddVertex(x, y, z, u, v, w) : 0;
}

int AddTriangle(const SurfacePtr& surf, int v0, int v1, int v2) {
    return surf ? surf->AddTriangle(v0, v1, v2) : 0;
}

int CountVertices(const SurfacePtr& surf) { return surf ? surf->CountVertices() : 0; }

int CountTriangles(const SurfacePtr& surf) { return surf ? surf->CountTriangles() : 0; }

// Returns 0 in every case; a missing surface is simply skipped.
int ClearSurface(const SurfacePtr& surf, int clear_verts, int clear_tris) {
    if (surf) surf->ClearSurface(clear_verts, clear_tris);
    return 0;
}

// The brush is dereferenced into a reference, so both handles must exist before the call.
int PaintSurface(const SurfacePtr& surf, const BrushPtr& brush) {
    if (surf && brush) surf->PaintSurface(*brush);
    return 0;
}

// A new brush is made from the surface's brush on each call. Two calls give two distinct brush
// objects, and the surface keeps its own.
BrushPtr GetSurfaceBrush(const SurfacePtr& surf) {
    return surf ? std::make_shared<TBrush>(surf->brush) : nullptr;
}

int VertexCoords(const SurfacePtr& surf, int vid, float x, float y, float z) {
    return surf ? surf->VertexCoords(vid, x, y, z) : 0;
}

int VertexColor(const SurfacePtr& surf, int vid, float red, float green, float blue, float alpha) {
    return surf ? surf->VertexColor(vid, red, green, blue, alpha) : 0;
}

int VertexNormal(const SurfacePtr& surf, int vid, float nx, float ny, float nz) {
    return surf ? surf->VertexNormal(vid, nx, ny, nz) : 0;
}

// u, v, w and coord_set go through unchanged; which coordinate sets exist is the surface's
// concern.
int VertexTexCoords(const SurfacePtr& surf, int vid, float u, float v, float w, int coord_set) {
    return surf ? surf->VertexTexCoords(vid, u, v, w, coord_set) : 0;
}

// A missing surface reads as 0 here and in the readers below, which cannot be told apart from a
// real 0 value.
float VertexX(const SurfacePtr& surf, int vid) { return surf ? surf->VertexX(vid) : 0; }

float VertexY(const SurfacePtr& surf, int vid) { return surf ? surf->VertexY(vid) : 0; }

float VertexZ(const SurfacePtr& surf, int vid) { return surf ? surf->VertexZ(vid) : 0; }

float VertexRed(const SurfacePtr& surf, int vid) { return surf ? surf->VertexRed(vid) : 0; }

float VertexGreen(const SurfacePtr& surf, int vid) { return surf ? surf->VertexGreen(vid) : 0; }

float VertexBlue(const SurfacePtr& surf, int vid) { return surf ? surf->VertexBlue(vid) : 0; }

float VertexAlpha(const SurfacePtr& surf, int vid) { return surf ? surf->VertexAlpha(vid) : 0; }

float VertexNX(const SurfacePtr& surf, int vid) { return surf ? surf->VertexNX(vid) : 0; }

float VertexNY(const SurfacePtr& surf, int vid) { return surf ? surf->VertexNY(vid) : 0; }

float VertexNZ(const SurfacePtr& surf, int vid) { return surf ? surf->VertexNZ(vid) : 0; }

float VertexU(const SurfacePtr& surf, int vid, int coord_set) {
    return surf ? surf->VertexU(vid, coord_set) : 0;
}

float VertexV(const SurfacePtr& surf, int vid, int coord_set) {
    return surf ? surf->VertexV(vid, coord_set) : 0;
}

float VertexW(const SurfacePtr& surf, int vid, int coord_set) {
    return surf ? surf->VertexW(vid, coord_set) : 0;
}

// tri and corner are passed unchecked to the surface.
int TriangleVertex(const SurfacePtr& surf, int tri, int corner) {
    return surf ? surf->TriangleVertex(tri, corner) : 0;
}
