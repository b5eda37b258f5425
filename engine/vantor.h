// Vantor: the whole public surface of the engine on one page.
// Programs include this header only. Commands are free functions grouped by
// subsystem; engine objects are held by std::shared_ptr and never null.
// Space is left-handed (+x right, +y up, +z into the screen); angles are degrees;
// colours are 0..255 and alpha 0..1.
#pragma once
#include <memory>
#include <string>

// The platform services a program uses directly: display, 2D images, time,
// keyboard, random numbers, files, output and audio.
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/filesystem.h"
#include "platform/image2d.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/program_dir.h"
#include "platform/random.h"
#include "platform/stream.h"

// The engine's object classes. Commands take the most general class they accept,
// so programs need the whole family to pass a camera where an entity is expected.
#include "core/camera.h"
#include "core/entity.h"
#include "core/light.h"
#include "core/pivot.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/sprite.h"
#include "geometry/surface.h"
#include "geometry/texture.h"

// ---- World set-up ---------------------------------------------------------------
int Graphics3D(int width, int height, int depth = 0, int mode = 0, int rate = 60); // open the display, set up OpenGL
int AntiAlias(int samples);                           // jittered passes per frame (0 = off)
int Wireframe(int enable);                            // draw front faces as lines
int AmbientLight(float red, float green, float blue); // ambient colour, 0..255 per channel

// ---- Rendering ------------------------------------------------------------------
int RenderWorld(); // draw every visible camera's view (averaged passes while AntiAlias is on)

// ---- 2D overlay -----------------------------------------------------------------
int BeginLumo2D();                                  // switch to the 2D layer's OpenGL state
int EndLumo2D();                                    // back to the engine's 3D state
int Text(int x, int y, const std::string& text);   // white text at window pixels, outside the bracket

// ---- Hardware information -------------------------------------------------------
int DisplayInfo(int log_file = 0); // capability report: standard output, or "VantorLog.txt" with 1

// ---- Math -----------------------------------------------------------------------
float VectorYaw(float x, float y, float z);   // yaw that faces along a direction
float VectorPitch(float x, float y, float z); // pitch that faces along a direction

// ---- Entities -------------------------------------------------------------------
// glob 1 is world space, 0 the parent's. Positive pitch looks down, positive yaw
// turns left, positive roll turns +x towards +y.
std::shared_ptr<TPivot> CreatePivot(const std::shared_ptr<TEntity>& parent = nullptr); // invisible parent or marker
int PositionEntity(const std::shared_ptr<TEntity>& ent, float x, float y, float z, int glob = 0);
int MoveEntity(const std::shared_ptr<TEntity>& ent, float x, float y, float z); // along its own axes
int TranslateEntity(const std::shared_ptr<TEntity>& ent, float x, float y, float z, int glob = 0); // along the parent's (or world) axes
int ScaleEntity(const std::shared_ptr<TEntity>& ent, float x, float y, float z, int glob = 0);
int RotateEntity(const std::shared_ptr<TEntity>& ent, float pitch, float yaw, float roll, int glob = 0);
int TurnEntity(const std::shared_ptr<TEntity>& ent, float pitch, float yaw, float roll, int glob = 0); // adds to the local angles
int PointEntity(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& target, float roll = 0); // face target
int AlignToVector(const std::shared_ptr<TEntity>& ent, float x, float y, float z, int axis = 3, float rate = 1); // accepted, does nothing
int EntityParent(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& parent, int glob = 1); // glob 1 keeps the world place
std::shared_ptr<TEntity> GetParent(const std::shared_ptr<TEntity>& ent);               // none for a root
int CountChildren(const std::shared_ptr<TEntity>& ent);                                // direct children
std::shared_ptr<TEntity> GetChild(const std::shared_ptr<TEntity>& ent, int n);         // 1-based; none out of range
std::shared_ptr<TEntity> FindChild(const std::shared_ptr<TEntity>& ent, const std::string& name); // depth first, exact name
std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& parent = nullptr); // with children; shown
int FreeEntity(const std::shared_ptr<TEntity>& ent);                                   // frees the whole subtree
int HideEntity(const std::shared_ptr<TEntity>& ent);                                   // hides the subtree too
int ShowEntity(const std::shared_ptr<TEntity>& ent);
int NameEntity(const std::shared_ptr<TEntity>& ent, const std::string& name);
std::string EntityName(const std::shared_ptr<TEntity>& ent);
std::string EntityClass(const std::shared_ptr<TEntity>& ent);                          // "Camera", "Light", "Pivot", "Mesh", ...
float EntityX(const std::shared_ptr<TEntity>& ent, int glob = 0);
float EntityY(const std::shared_ptr<TEntity>& ent, int glob = 0);
float EntityZ(const std::shared_ptr<TEntity>& ent, int glob = 0);
float EntityPitch(const std::shared_ptr<TEntity>& ent, int glob = 0);
float EntityYaw(const std::shared_ptr<TEntity>& ent, int glob = 0);
float EntityRoll(const std::shared_ptr<TEntity>& ent, int glob = 0);
float EntityScaleX(const std::shared_ptr<TEntity>& ent, int glob = 0);                 // glob 1: product up the tree
float EntityScaleY(const std::shared_ptr<TEntity>& ent, int glob = 0);
float EntityScaleZ(const std::shared_ptr<TEntity>& ent, int glob = 0);
float EntityDistance(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& other); // between world positions
float DeltaYaw(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& other);   // yaw that would face other
float DeltaPitch(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TEntity>& other); // pitch that would face other
float GetMatElement(const std::shared_ptr<TEntity>& ent, int row, int col);            // world matrix entry, internal space
int MeshCullRadius(const std::shared_ptr<TEntity>& ent, float radius);                 // fixed radius for view culling
int TFormPoint(float x, float y, float z, const std::shared_ptr<TEntity>& src, const std::shared_ptr<TEntity>& dest); // none is world space
int TFormVector(float x, float y, float z, const std::shared_ptr<TEntity>& src, const std::shared_ptr<TEntity>& dest); // no translation
int TFormNormal(float x, float y, float z, const std::shared_ptr<TEntity>& src, const std::shared_ptr<TEntity>& dest); // vector, then unit length
float TFormedX(); // result of the last TForm command
float TFormedY();
float TFormedZ();

// ---- Appearance -----------------------------------------------------------------
// Every command but EntityAutoFade and EntityOrder writes into the entity's own brush.
int EntityColor(const std::shared_ptr<TEntity>& ent, float red, float green, float blue); // 0..255 per channel
int EntityAlpha(const std::shared_ptr<TEntity>& ent, float alpha);                 // 0 hides, below 1 sorts as transparent
int EntityShininess(const std::shared_ptr<TEntity>& ent, float shine);             // specular strength
int EntityTexture(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TTexture>& tex, int frame = 0, int index = 0); // layer 0..7; one frame for all layers
int EntityBlend(const std::shared_ptr<TEntity>& ent, int blend);                   // 1 alpha, 2 multiply, 3 add; a mesh's surfaces too
int EntityFX(const std::shared_ptr<TEntity>& ent, int fx);                         // 1 fullbright, 2 vertex colours, 4 flat, 8 no fog, 16 no cull, 32 transparent
int EntityAutoFade(const std::shared_ptr<TEntity>& ent, float near_dist, float far_dist); // fade out between the camera distances
int PaintEntity(const std::shared_ptr<TEntity>& ent, const std::shared_ptr<TBrush>& brush); // copies the brush's values, not its frame
int EntityOrder(const std::shared_ptr<TEntity>& ent, int order);                   // >0 drawn first, <0 last; cameras: higher renders first
std::shared_ptr<TBrush> GetEntityBrush(const std::shared_ptr<TEntity>& ent);       // a copy of the entity's brush

// ---- Cameras --------------------------------------------------------------------
// Viewport y counts from the top of the display. Projected values are pixels from
// the top left of the camera's viewport, as of its last rendering pass.
std::shared_ptr<TCamera> CreateCamera(const std::shared_ptr<TEntity>& parent = nullptr); // full-display viewport
int CameraViewport(const std::shared_ptr<TCamera>& cam, int x, int y, int width, int height);
int CameraClsColor(const std::shared_ptr<TCamera>& cam, float red, float green, float blue); // 0..255
int CameraClsMode(const std::shared_ptr<TCamera>& cam, int cls_color, int cls_zbuffer); // clear colour / depth, 1 or 0
int CameraRange(const std::shared_ptr<TCamera>& cam, float near_dist, float far_dist);   // clip distances
int CameraZoom(const std::shared_ptr<TCamera>& cam, float zoom);                         // 1 = 90 degrees across
int CameraProjMode(const std::shared_ptr<TCamera>& cam, int mode);                       // 0 none, 1 perspective, 2 orthographic
int CameraFogMode(const std::shared_ptr<TCamera>& cam, int mode);                        // 0 off, above 0 linear
int CameraFogColor(const std::shared_ptr<TCamera>& cam, float red, float green, float blue); // 0..255
int CameraFogRange(const std::shared_ptr<TCamera>& cam, float near_dist, float far_dist); // fog start and end
int CameraProject(const std::shared_ptr<TCamera>& cam, float x, float y, float z);      // world point to ProjectedX/Y/Z
float ProjectedX();
float ProjectedY();
float ProjectedZ(); // window depth 0..1
float EntityInView(const std::shared_ptr<TCamera>& cam, const std::shared_ptr<TEntity>& ent); // 0 outside the last pass's view

// ---- Lights ---------------------------------------------------------------------
// At most eight lights exist at a time.
std::shared_ptr<TLight> CreateLight(int light_type = 1, const std::shared_ptr<TEntity>& parent = nullptr); // 1 directional, 2 point, 3 spot; none past eight
int LightRange(const std::shared_ptr<TLight>& light, float range);                       // point and spot attenuation
int LightColor(const std::shared_ptr<TLight>& light, float red, float green, float blue); // 0..255
int LightConeAngles(const std::shared_ptr<TLight>& light, float inner, float outer);   // full cone angles, degrees

// ---- Surfaces -------------------------------------------------------------------
// Vertices and triangles count from 0; a vertex or triangle that does not exist
// reads as 0 and ignores writes. Texture-coordinate sets are 0 and 1.
int AddVertex(const std::shared_ptr<TSurface>& surf, float x, float y, float z, float u = 0, float v = 0, float w = 0); // new vertex's index; white, opaque
int AddTriangle(const std::shared_ptr<TSurface>& surf, int v0, int v1, int v2); // new triangle count
int CountVertices(const std::shared_ptr<TSurface>& surf);
int CountTriangles(const std::shared_ptr<TSurface>& surf);
int ClearSurface(const std::shared_ptr<TSurface>& surf, int clear_verts = 1, int clear_tris = 1);
int PaintSurface(const std::shared_ptr<TSurface>& surf, const std::shared_ptr<TBrush>& brush); // copies the brush's values
std::shared_ptr<TBrush> GetSurfaceBrush(const std::shared_ptr<TSurface>& surf); // a copy of the surface's brush
int VertexCoords(const std::shared_ptr<TSurface>& surf, int vid, float x, float y, float z);
int VertexColor(const std::shared_ptr<TSurface>& surf, int vid, float red, float green, float blue, float alpha = 1); // 0..255, alpha 0..1
int VertexNormal(const std::shared_ptr<TSurface>& surf, int vid, float nx, float ny, float nz);
int VertexTexCoords(const std::shared_ptr<TSurface>& surf, int vid, float u, float v, float w = 0, int coord_set = 0); // w is ignored
float VertexX(const std::shared_ptr<TSurface>& surf, int vid);
float VertexY(const std::shared_ptr<TSurface>& surf, int vid);
float VertexZ(const std::shared_ptr<TSurface>& surf, int vid);
float VertexRed(const std::shared_ptr<TSurface>& surf, int vid);   // 0..255
float VertexGreen(const std::shared_ptr<TSurface>& surf, int vid);
float VertexBlue(const std::shared_ptr<TSurface>& surf, int vid);
float VertexAlpha(const std::shared_ptr<TSurface>& surf, int vid); // 0..1
float VertexNX(const std::shared_ptr<TSurface>& surf, int vid);
float VertexNY(const std::shared_ptr<TSurface>& surf, int vid);
float VertexNZ(const std::shared_ptr<TSurface>& surf, int vid);
float VertexU(const std::shared_ptr<TSurface>& surf, int vid, int coord_set = 0);
float VertexV(const std::shared_ptr<TSurface>& surf, int vid, int coord_set = 0);
float VertexW(const std::shared_ptr<TSurface>& surf, int vid, int coord_set = 0); // always 0
int TriangleVertex(const std::shared_ptr<TSurface>& surf, int tri, int corner);   // corner 0..2 as given to AddTriangle

// ---- Meshes ---------------------------------------------------------------------
// Surfaces count from 1. Meshes made by CopyEntity share their surfaces with the
// source, so editing one edits all; CopyMesh copies them.
std::shared_ptr<TMesh> CreateMesh(const std::shared_ptr<TEntity>& parent = nullptr); // no surfaces
std::shared_ptr<TMesh> LoadMesh(const std::string& file, const std::shared_ptr<TEntity>& parent = nullptr); // one mesh; a cube for a missing file
std::shared_ptr<TEntity> LoadAnimMesh(const std::string& file, const std::shared_ptr<TEntity>& parent = nullptr); // the file's hierarchy
std::shared_ptr<TSurface> CreateSurface(const std::shared_ptr<TMesh>& mesh, const std::shared_ptr<TBrush>& brush = nullptr); // with a copy of brush
int CountSurfaces(const std::shared_ptr<TMesh>& mesh);
std::shared_ptr<TSurface> GetSurface(const std::shared_ptr<TMesh>& mesh, int index); // 1-based; none out of range
std::shared_ptr<TSurface> FindSurface(const std::shared_ptr<TMesh>& mesh, const std::shared_ptr<TBrush>& brush); // first with an equal brush
std::shared_ptr<TMesh> CopyMesh(const std::shared_ptr<TMesh>& mesh, const std::shared_ptr<TEntity>& parent = nullptr); // copied geometry only
void AddMesh(const std::shared_ptr<TMesh>& source, const std::shared_ptr<TMesh>& target); // merges into surfaces with equal brushes
void FlipMesh(const std::shared_ptr<TMesh>& mesh);                                        // turns every triangle and normal around
void PaintMesh(const std::shared_ptr<TMesh>& mesh, const std::shared_ptr<TBrush>& brush); // paints every surface
void FitMesh(const std::shared_ptr<TMesh>& mesh, float x, float y, float z, float width, float height, float depth, int uniform = 0); // into a box; 1 keeps proportions
void ScaleMesh(const std::shared_ptr<TMesh>& mesh, float x, float y, float z);
void RotateMesh(const std::shared_ptr<TMesh>& mesh, float pitch, float yaw, float roll);
void PositionMesh(const std::shared_ptr<TMesh>& mesh, float x, float y, float z);           // moves the vertices
int UpdateNormals(const std::shared_ptr<TMesh>& mesh); // smooth normals; equal positions share one
float MeshWidth(const std::shared_ptr<TMesh>& mesh);   // bounding-box sizes
float MeshHeight(const std::shared_ptr<TMesh>& mesh);
float MeshDepth(const std::shared_ptr<TMesh>& mesh);
int CreatePlane(int segments = 1, const std::shared_ptr<TEntity>& parent = nullptr); // accepted, does nothing
int MeshesIntersect(const std::shared_ptr<TMesh>& mesh1, const std::shared_ptr<TMesh>& mesh2); // always 0
int LightMesh(const std::shared_ptr<TMesh>& mesh, float red, float green, float blue, float range = 0, float x = 0, float y = 0, float z = 0); // accepted, does nothing
std::shared_ptr<TMesh> CreateCube(const std::shared_ptr<TEntity>& parent = nullptr);                      // -1..1 on every axis
std::shared_ptr<TMesh> CreateSphere(int segments = 8, const std::shared_ptr<TEntity>& parent = nullptr); // 2..100 segments, else none
std::shared_ptr<TMesh> CreateCylinder(int segments = 8, int solid = 1, const std::shared_ptr<TEntity>& parent = nullptr); // 3..100; solid adds caps
std::shared_ptr<TMesh> CreateCone(int segments = 8, int solid = 1, const std::shared_ptr<TEntity>& parent = nullptr);     // 3..100; solid adds a base

// ---- Sprites --------------------------------------------------------------------
// A sprite is a mesh of one square spanning -1..1 that turns to face the camera.
std::shared_ptr<TSprite> CreateSprite(const std::shared_ptr<TEntity>& parent = nullptr); // full-bright square
std::shared_ptr<TSprite> LoadSprite(const std::string& file, int flags = 1, const std::shared_ptr<TEntity>& parent = nullptr); // textured; additive unless flags has 2 or 4
int RotateSprite(const std::shared_ptr<TSprite>& sprite, float angle);     // roll in the camera plane, degrees
int ScaleSprite(const std::shared_ptr<TSprite>& sprite, float x, float y); // size along the square's own axes
int HandleSprite(const std::shared_ptr<TSprite>& sprite, float x, float y); // point of the square placed at the position
int SpriteViewMode(const std::shared_ptr<TSprite>& sprite, int mode);      // 2 keeps its own orientation; others face the camera

// ---- Brushes --------------------------------------------------------------------
std::shared_ptr<TBrush> CreateBrush(float red = 255, float green = 255, float blue = 255); // colour 0..255
std::shared_ptr<TBrush> LoadBrush(const std::string& file, int flags = 1, float u_scale = 1, float v_scale = 1); // layer 0 from LoadTexture
int FreeBrush(const std::shared_ptr<TBrush>& brush);                                // brushes live while referenced
int BrushColor(const std::shared_ptr<TBrush>& brush, float red, float green, float blue); // 0..255 per channel
int BrushAlpha(const std::shared_ptr<TBrush>& brush, float alpha);
int BrushShininess(const std::shared_ptr<TBrush>& brush, float shine);
int BrushTexture(const std::shared_ptr<TBrush>& brush, const std::shared_ptr<TTexture>& texture, int frame = 0, int index = 0); // layer index 0..7
int BrushBlend(const std::shared_ptr<TBrush>& brush, int blend);                    // 1 alpha, 2 multiply, 3 add
int BrushFX(const std::shared_ptr<TBrush>& brush, int fx);                          // 1 fullbright, 2 vertex colours, 4 flat, 8 no fog, 16 no cull, 32 transparent

// ---- Textures -------------------------------------------------------------------
int TextureFilter(const std::string& text, int flags); // flags added to textures whose name holds text
int ClearTextureFilters();                             // remove every texture filter
std::shared_ptr<TTexture> CreateTexture(int width, int height, int flags = 1, int frames = 1); // blank texture of frames side by side
std::shared_ptr<TTexture> LoadTexture(const std::string& file, int flags = 1); // cached by name and settings; none when missing
std::shared_ptr<TTexture> LoadAnimTexture(const std::string& file, int flags, int frame_width, int frame_height, int first_frame, int frame_count); // frames from a sheet, row by row
int FreeTexture(const std::shared_ptr<TTexture>& texture);                     // drop from the cache, release pixels and names
int TextureBlend(const std::shared_ptr<TTexture>& texture, int blend);         // 0/1 replace, 2 modulate, 3 add, 4 dot3, 5 modulate x2
int TextureCoords(const std::shared_ptr<TTexture>& texture, int coords);       // texture-coordinate set 0 or 1
int ScaleTexture(const std::shared_ptr<TTexture>& texture, float u, float v);
int PositionTexture(const std::shared_ptr<TTexture>& texture, float u, float v);
int RotateTexture(const std::shared_ptr<TTexture>& texture, float angle);
int TextureWidth(const std::shared_ptr<TTexture>& texture);                    // uploaded (power-of-two) size
int TextureHeight(const std::shared_ptr<TTexture>& texture);
std::string TextureName(const std::shared_ptr<TTexture>& texture);             // absolute path of the file
std::shared_ptr<TTexture> GetBrushTexture(const std::shared_ptr<TBrush>& brush, int index = 0); // the layer's texture itself
int SetCubeFace(const std::shared_ptr<TTexture>& texture, int face);           // face BackBufferToTex writes: 0 left .. 5 down
int SetCubeMode(const std::shared_ptr<TTexture>& texture, int mode);           // 1 reflection, 2 normal vectors
int BackBufferToTex(const std::shared_ptr<TTexture>& texture, int mipmap_level = 0, int frame = 0); // copy the top-left corner of the display
int CountMipmaps(const std::shared_ptr<TTexture>& texture);                    // number of the last mipmap level
int MipmapWidth(const std::shared_ptr<TTexture>& texture, int level);
int MipmapHeight(const std::shared_ptr<TTexture>& texture, int level);
