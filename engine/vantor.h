// Vantor: the whole public surface of the engine on one page.
// Programs include this header only. It lists the engine's named flags, every
// engine command grouped by subsystem, and the platform calls a program makes
// (display, time, keyboard, 2D images, audio, files). Engine objects are held by
// shared pointers (the ...Ptr aliases); a command given none does nothing.
// Space is left-handed (+x right, +y up, +z into the screen); angles are degrees;
// colours are 0..255 and alpha 0..1.
// int results: a command that sets or does something returns 0, whatever happened
// (Graphics3D is the one exception, below); a query returns what its name says (a
// count, a size in pixels, a number); a yes/no answer is 1 or 0. Loads fail one way,
// told under Loading files below.
#pragma once
#include <memory>
#include <string>
#include <vector>

// The platform layer's types and named constants: images, pixmaps, audio
// samples, streams, key codes, 2D blend modes. Its calls are listed at the end.
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/filesystem.h"
#include "platform/image2d.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/pixmap.h"
#include "platform/program_dir.h"
#include "platform/random.h"
#include "platform/recording.h"
#include "platform/stream.h"

// The engine's object classes. Commands take the most general class they accept,
// so programs need the whole family to pass a camera where an entity is expected.
#include "animation/bone.h"
#include "core/camera.h"
#include "core/entity.h"
#include "core/light.h"
#include "core/pivot.h"
#include "geometry/brush.h"
#include "geometry/mesh.h"
#include "geometry/sprite.h"
#include "geometry/surface.h"
#include "geometry/texture.h"

// ---- Object handles ---------------------------------------------------------------
using EntityPtr = std::shared_ptr<TEntity>;
using CameraPtr = std::shared_ptr<TCamera>;
using LightPtr = std::shared_ptr<TLight>;
using PivotPtr = std::shared_ptr<TPivot>;
using MeshPtr = std::shared_ptr<TMesh>;
using SpritePtr = std::shared_ptr<TSprite>;
using SurfacePtr = std::shared_ptr<TSurface>;
using BrushPtr = std::shared_ptr<TBrush>;
using TexturePtr = std::shared_ptr<TTexture>;
using BonePtr = std::shared_ptr<TBone>;

// ---- Loading files ----------------------------------------------------------------
// Every reader (models, textures, 2D images, pixmaps, sounds, music, fonts) says
// what went wrong in one line on standard error: the path as given, ": ", the
// reason ("file not found", "a folder, not a file", "not a regular file", "empty
// file", "not an OBJ file", "WAV file cut short, ..."). A missing texture keeps its
// own line, "ERROR: Cannot find texture: " + the bare name (+ " (given as " + path
// + ")"), as the bare name is looked for too.
//  - None is returned for a file that is missing, is no regular file (a folder, a
//    device: nothing is read from those), is empty, or is not of the format its
//    content or, where the content does not say, its name chose. LoadMesh and
//    LoadAnimMesh stand a cube in for a missing file instead.
//  - A file cut short or damaged in part loads what could be read, and the line
//    says so; one with nothing usable left (an OBJ without faces, a B3D or glTF
//    file without nodes, a WAV without sound) is none. A 3DS file cut to its first
//    chunk gives an empty mesh, with its line.
//  - The one exception: a file read as B3D (its head says "BB3D", or the name is not
//    .3ds, .gltf, .glb or .obj and the content says nothing) that is not B3D raises
//    VantorError (core/flags.h).

// ---- Errors and flags -------------------------------------------------------------
// VantorError, the one exception the engine raises, and the named flags (brush and
// texture blend modes, effects, texture flags, cube faces and modes, collision
// methods, pick modes and responses, Graphics3D's result) are listed in this header:
#include "core/flags.h"

// ---- World ------------------------------------------------------------------------
// Set-up, rendering, update and clearing, the 2D overlay bracket and hardware information.
// mode 0 or 1 opens the whole screen (depth 0: 16 bits), any other mode a window.
// Returns 0 when the display is open, GRAPHICS3D_NO_DISPLAY (with the reason on
// standard error) when none could be opened: the engine's commands then do nothing
// useful, so the program should end.
int Graphics3D(int width, int height, int depth = 0, int mode = 0, int rate = 60);
// The back end the next Graphics3D draws with (VANTOR_RENDERER=fixed|shaders|gles
// chooses when no program does). 1, or 0 for an unknown value.
enum Renderer : int { RENDERER_FIXED = 0, RENDERER_SHADERS = 1, RENDERER_GLES = 2 };
int SetRenderer(int renderer); // fixed-function GL, shaders on GL 3.3 core, or GL ES 3.0
// Closes the display and its OpenGL context; Graphics3D opens a new one. Textures
// of the old display are dead (load or create them again; the cache forgets them);
// meshes, 2D images and fonts make their GPU copies again by themselves.
int EndGraphics();
int AntiAlias(int samples);                           // jittered passes per frame (0 = off)
int Wireframe(int enable);                            // draw front faces as lines
int AmbientLight(float red, float green, float blue); // ambient colour, 0..255 per channel
int RenderWorld(); // every visible camera's view (averaged passes while AntiAlias is on)
int UpdateWorld(float anim_speed = 1); // collisions, then animations step and pose
// Frees entities and textures (1 = yes); brushes are in no list. Also removes
// every collision rule (ClearCollisions): a new level sets its rules again.
int ClearWorld(int entities = 1, int brushes = 1, int textures = 1);
int BeginLumo2D();                               // switch to the 2D layer's OpenGL state
int EndLumo2D();                                 // back to the engine's 3D state
int Text(int x, int y, const std::string& text); // white text at window pixels
int DisplayInfo(int log_file = 0); // capability report: standard output, or "VantorLog.txt"

// ---- Math -------------------------------------------------------------------------
// The TForm commands take none as world space and leave their result in TFormed.
float VectorYaw(float x, float y, float z);   // yaw that faces along a direction
float VectorPitch(float x, float y, float z); // pitch that faces along a direction
int TFormPoint(float x, float y, float z, const EntityPtr& src, const EntityPtr& dest);
int TFormVector(float x, float y, float z, const EntityPtr& src, const EntityPtr& dest);
int TFormNormal(float x, float y, float z, const EntityPtr& src, const EntityPtr& dest);
float TFormedX();
float TFormedY();
float TFormedZ();

// ---- Entities ---------------------------------------------------------------------
// glob 1 is world space, 0 the parent's. Positive pitch looks down, positive yaw
// turns left, positive roll turns +x towards +y.
PivotPtr CreatePivot(const EntityPtr& parent = nullptr); // invisible parent or marker
int PositionEntity(const EntityPtr& ent, float x, float y, float z, int glob = 0);
int MoveEntity(const EntityPtr& ent, float x, float y, float z); // along its own axes
// Along the parent's (or the world's) axes.
int TranslateEntity(const EntityPtr& ent, float x, float y, float z, int glob = 0);
int ScaleEntity(const EntityPtr& ent, float x, float y, float z, int glob = 0);
int RotateEntity(const EntityPtr& ent, float pitch, float yaw, float roll, int glob = 0);
// Adds to the local angles.
int TurnEntity(const EntityPtr& ent, float pitch, float yaw, float roll, int glob = 0);
int PointEntity(const EntityPtr& ent, const EntityPtr& target, float roll = 0); // face target
// Turns the entity's axis (1 x, 2 y, 3 z) towards the world vector by rate (0..1) of
// the angle between them: 1 points it along the vector, less eases it there.
int AlignToVector(const EntityPtr& ent, float x, float y, float z, int axis = 3, float rate = 1);
// glob 1 keeps the entity's place in the world.
int EntityParent(const EntityPtr& ent, const EntityPtr& parent, int glob = 1);
EntityPtr GetParent(const EntityPtr& ent);                          // none for a root
int CountChildren(const EntityPtr& ent);                            // direct children
EntityPtr GetChild(const EntityPtr& ent, int n);                    // 1-based; none out of range
EntityPtr FindChild(const EntityPtr& ent, const std::string& name); // depth first, exact name
// With its children; the copy is shown.
EntityPtr CopyEntity(const EntityPtr& ent, const EntityPtr& parent = nullptr);
int FreeEntity(const EntityPtr& ent); // frees the whole subtree
int HideEntity(const EntityPtr& ent); // hides the subtree too
int ShowEntity(const EntityPtr& ent);
int NameEntity(const EntityPtr& ent, const std::string& name);
std::string EntityName(const EntityPtr& ent);
std::string EntityClass(const EntityPtr& ent); // "Camera", "Light", "Pivot", "Mesh", ...
float EntityX(const EntityPtr& ent, int glob = 0);
float EntityY(const EntityPtr& ent, int glob = 0);
float EntityZ(const EntityPtr& ent, int glob = 0);
float EntityPitch(const EntityPtr& ent, int glob = 0);
float EntityYaw(const EntityPtr& ent, int glob = 0);
float EntityRoll(const EntityPtr& ent, int glob = 0);
float EntityScaleX(const EntityPtr& ent, int glob = 0); // glob 1: product up the tree
float EntityScaleY(const EntityPtr& ent, int glob = 0);
float EntityScaleZ(const EntityPtr& ent, int glob = 0);
float EntityDistance(const EntityPtr& ent, const EntityPtr& other); // between world positions
float DeltaYaw(const EntityPtr& ent, const EntityPtr& other);       // yaw that would face other
float DeltaPitch(const EntityPtr& ent, const EntityPtr& other);     // pitch that would face other
float GetMatElement(const EntityPtr& ent, int row, int col);        // world matrix, internal space
int MeshCullRadius(const EntityPtr& ent, float radius);             // fixed radius for view culling

// ---- Appearance -------------------------------------------------------------------
// Every command but EntityAutoFade and EntityOrder writes into the entity's own brush.
int EntityColor(const EntityPtr& ent, float red, float green, float blue); // 0..255 each
int EntityAlpha(const EntityPtr& ent, float alpha); // 0 hides, below 1 sorts as transparent
// Layer 0..7; one frame for all layers.
int EntityTexture(const EntityPtr& ent, const TexturePtr& tex, int frame = 0, int index = 0);
int EntityShininess(const EntityPtr& ent, float shine); // specular strength
int EntityBlend(const EntityPtr& ent, int blend);       // BLEND_...; a mesh's surfaces too
int EntityFX(const EntityPtr& ent, int fx);             // FX_... bits
// Fades out between the two camera distances.
int EntityAutoFade(const EntityPtr& ent, float near_dist, float far_dist);
int PaintEntity(const EntityPtr& ent, const BrushPtr& brush); // the brush's values, not frame
int EntityOrder(const EntityPtr& ent, int order); // >0 first, <0 last; cameras: higher first
BrushPtr GetEntityBrush(const EntityPtr& ent);    // a copy of the entity's brush

// ---- Cameras ----------------------------------------------------------------------
// Viewport y counts from the top of the display. Projected values are pixels from
// the top left of the camera's viewport, as of its last rendering pass.
CameraPtr CreateCamera(const EntityPtr& parent = nullptr); // full-display viewport
int CameraViewport(const CameraPtr& cam, int x, int y, int width, int height);
// Limits clears and drawing to a rectangle of the viewport (from its top left, y
// down) without changing the view; a width or height of 0 lifts the limit.
int CameraScissor(const CameraPtr& cam, int x, int y, int width, int height);
int CameraClsColor(const CameraPtr& cam, float red, float green, float blue); // 0..255
int CameraClsMode(const CameraPtr& cam, int cls_color, int cls_zbuffer);      // 1 clears, 0 not
int CameraRange(const CameraPtr& cam, float near_dist, float far_dist);       // clip distances
int CameraZoom(const CameraPtr& cam, float zoom);   // 1 = 90 degrees across
int CameraProjMode(const CameraPtr& cam, int mode); // 0 none, 1 perspective, 2 orthographic
int CameraFogMode(const CameraPtr& cam, int mode);  // 0 off, above 0 linear
int CameraFogColor(const CameraPtr& cam, float red, float green, float blue); // 0..255
int CameraFogRange(const CameraPtr& cam, float near_dist, float far_dist);    // start and end
int CameraProject(const CameraPtr& cam, float x, float y, float z);           // to ProjectedX/Y/Z
float ProjectedX();
float ProjectedY();
float ProjectedZ();                                             // window depth 0..1
float EntityInView(const CameraPtr& cam, const EntityPtr& ent); // 0 outside the last view

// ---- Lights -----------------------------------------------------------------------
// At most eight lights exist at a time. Types: 1 directional, 2 point, 3 spot.
LightPtr CreateLight(int light_type = 1, const EntityPtr& parent = nullptr); // none past 8
int LightRange(const LightPtr& light, float range); // point and spot attenuation
int LightColor(const LightPtr& light, float red, float green, float blue); // 0..255
int LightConeAngles(const LightPtr& light, float inner, float outer);      // full angles, degrees

// ---- Surfaces ---------------------------------------------------------------------
// Vertices and triangles count from 0; a vertex or triangle that does not exist
// reads as 0 and ignores writes. Texture-coordinate sets are 0 and 1; w is ignored.
// AddVertex returns the new vertex's index, white and opaque.
int AddVertex(const SurfacePtr& surf, float x, float y, float z, float u = 0, float v = 0,
              float w = 0);
int AddTriangle(const SurfacePtr& surf, int v0, int v1, int v2); // new triangle count
int CountVertices(const SurfacePtr& surf);
int CountTriangles(const SurfacePtr& surf);
int ClearSurface(const SurfacePtr& surf, int clear_verts = 1, int clear_tris = 1);
int PaintSurface(const SurfacePtr& surf, const BrushPtr& brush); // copies the brush's values
BrushPtr GetSurfaceBrush(const SurfacePtr& surf);                // a copy of the surface's brush
int VertexCoords(const SurfacePtr& surf, int vid, float x, float y, float z);
// Colour 0..255, alpha 0..1.
int VertexColor(const SurfacePtr& surf, int vid, float red, float green, float blue,
                float alpha = 1);
int VertexNormal(const SurfacePtr& surf, int vid, float nx, float ny, float nz);
int VertexTexCoords(const SurfacePtr& surf, int vid, float u, float v, float w = 0,
                    int coord_set = 0);
float VertexX(const SurfacePtr& surf, int vid);
float VertexY(const SurfacePtr& surf, int vid);
float VertexZ(const SurfacePtr& surf, int vid);
float VertexRed(const SurfacePtr& surf, int vid); // 0..255
float VertexGreen(const SurfacePtr& surf, int vid);
float VertexBlue(const SurfacePtr& surf, int vid);
float VertexAlpha(const SurfacePtr& surf, int vid); // 0..1
float VertexNX(const SurfacePtr& surf, int vid);
float VertexNY(const SurfacePtr& surf, int vid);
float VertexNZ(const SurfacePtr& surf, int vid);
float VertexU(const SurfacePtr& surf, int vid, int coord_set = 0);
float VertexV(const SurfacePtr& surf, int vid, int coord_set = 0);
float VertexW(const SurfacePtr& surf, int vid, int coord_set = 0); // always 0
int TriangleVertex(const SurfacePtr& surf, int tri, int corner);   // corner 0..2, as added

// ---- Meshes -----------------------------------------------------------------------
// Surfaces count from 1. Meshes made by CopyEntity share their surfaces with the
// source, so editing one edits all; CopyMesh copies them.
MeshPtr CreateMesh(const EntityPtr& parent = nullptr); // no surfaces
// Model files read, told apart by content whatever their names (by name where the
// content does not say): glTF 2.0 (.gltf with its buffers and images, .glb), OBJ
// with its .mtl, B3D and 3DS. glTF and OBJ keep their right-handed y-up frame (made
// in Blender, a model stands and faces as it did there); OBJ faces of more corners
// are cut by ear clipping, concave ones too. glTF animations are one sequence each,
// 60 frames a second, moving skins and nodes (scale keys are kept, not played).
// Before Graphics3D a model loads without its textures, with a line naming the file.
// One mesh; a cube for a missing file.
MeshPtr LoadMesh(const std::string& file, const EntityPtr& parent = nullptr);
// The file's hierarchy of entities.
EntityPtr LoadAnimMesh(const std::string& file, const EntityPtr& parent = nullptr);
// With a copy of brush.
SurfacePtr CreateSurface(const MeshPtr& mesh, const BrushPtr& brush = nullptr);
int CountSurfaces(const MeshPtr& mesh);
SurfacePtr GetSurface(const MeshPtr& mesh, int index);              // 1-based; none out of range
SurfacePtr FindSurface(const MeshPtr& mesh, const BrushPtr& brush); // first with equal brush
MeshPtr CopyMesh(const MeshPtr& mesh, const EntityPtr& parent = nullptr); // geometry only
void AddMesh(const MeshPtr& source, const MeshPtr& target); // into surfaces of equal brushes
void FlipMesh(const MeshPtr& mesh);                         // turns triangles and normals
void PaintMesh(const MeshPtr& mesh, const BrushPtr& brush); // paints every surface
// Into a box; uniform 1 keeps the proportions.
void FitMesh(const MeshPtr& mesh, float x, float y, float z, float width, float height, float depth,
             int uniform = 0);
void ScaleMesh(const MeshPtr& mesh, float x, float y, float z);
void RotateMesh(const MeshPtr& mesh, float pitch, float yaw, float roll);
void PositionMesh(const MeshPtr& mesh, float x, float y, float z); // moves the vertices
int UpdateNormals(const MeshPtr& mesh); // smooth normals; equal positions share one
float MeshWidth(const MeshPtr& mesh);   // bounding-box sizes
float MeshHeight(const MeshPtr& mesh);
float MeshDepth(const MeshPtr& mesh);
// Ground plane at y 0 facing up, 200 000 units across (to the horizon of any camera
// range), 1..100 segments a side; the texture repeats once per unit. It collides as
// any mesh (COLLIDE_POLYGONS).
MeshPtr CreatePlane(int segments = 1, const EntityPtr& parent = nullptr);
// Adds a light's colour (0..255, negative darkens) to the vertex colours, which
// show with FX_VERTEX_COLORS: with range 0 evenly, else from a point (x, y, z) in the
// mesh's space on the vertices facing it, fading to nothing at range. New vertices
// are white: LightMesh(mesh, -255, -255, -255) first makes them black.
int LightMesh(const MeshPtr& mesh, float red, float green, float blue, float range = 0, float x = 0,
              float y = 0, float z = 0);
MeshPtr CreateCube(const EntityPtr& parent = nullptr); // -1..1 on every axis
// 2..100 segments, else none.
MeshPtr CreateSphere(int segments = 8, const EntityPtr& parent = nullptr);
// 3..100 segments, else none; solid adds the caps.
MeshPtr CreateCylinder(int segments = 8, int solid = 1, const EntityPtr& parent = nullptr);
// 3..100 segments, else none; solid adds the base.
MeshPtr CreateCone(int segments = 8, int solid = 1, const EntityPtr& parent = nullptr);

// ---- Sprites ----------------------------------------------------------------------
// A sprite is a mesh of one square spanning -1..1 that turns to face the camera.
SpritePtr CreateSprite(const EntityPtr& parent = nullptr); // full-bright square
// Textured; drawn additively unless flags has TEX_ALPHA or TEX_MASKED.
SpritePtr LoadSprite(const std::string& file, int flags = 1, const EntityPtr& parent = nullptr);
int RotateSprite(const SpritePtr& sprite, float angle);      // roll in the camera plane
int ScaleSprite(const SpritePtr& sprite, float x, float y);  // along the square's own axes
int HandleSprite(const SpritePtr& sprite, float x, float y); // point placed at the position
int SpriteViewMode(const SpritePtr& sprite, int mode);       // 2 keeps its orientation; else faces

// ---- Brushes ----------------------------------------------------------------------
BrushPtr CreateBrush(float red = 255, float green = 255, float blue = 255); // colour 0..255
// Layer 0 from LoadTexture.
BrushPtr LoadBrush(const std::string& file, int flags = 1, float u_scale = 1, float v_scale = 1);
int FreeBrush(const BrushPtr& brush); // brushes live while referenced
int BrushColor(const BrushPtr& brush, float red, float green, float blue); // 0..255 each
int BrushAlpha(const BrushPtr& brush, float alpha);
int BrushShininess(const BrushPtr& brush, float shine);
// Layer index 0..7.
int BrushTexture(const BrushPtr& brush, const TexturePtr& texture, int frame = 0, int index = 0);
int BrushBlend(const BrushPtr& brush, int blend); // BLEND_...
int BrushFX(const BrushPtr& brush, int fx);       // FX_... bits

// ---- Textures ---------------------------------------------------------------------
// Flags are TEX_... bits. Loaded textures are cached by file name and settings, so
// ScaleTexture and the other texture settings change every user of that file: a
// texture of its own comes from CreateTextureFromPixmap(LoadPixmap(file)).
int TextureFilter(const std::string& text, int flags); // flags added to names holding text
int ClearTextureFilters();                             // remove every texture filter
// Blank, frames side by side.
TexturePtr CreateTexture(int width, int height, int flags = 1, int frames = 1);
// None, with a line on standard error, when missing or undecodable, or before Graphics3D.
TexturePtr LoadTexture(const std::string& file, int flags = 1);
TexturePtr CreateTextureFromPixmap(const PixmapPtr& pixmap, int flags = 1); // pixels in memory
// Frames cut from a sheet, row by row.
TexturePtr LoadAnimTexture(const std::string& file, int flags, int frame_width, int frame_height,
                           int first_frame, int frame_count);
int FreeTexture(const TexturePtr& texture); // drop from the cache, release pixels and names
int TextureBlend(const TexturePtr& texture, int blend);   // TEXBLEND_...
int TextureCoords(const TexturePtr& texture, int coords); // texture-coordinate set 0 or 1
int ScaleTexture(const TexturePtr& texture, float u, float v);
int PositionTexture(const TexturePtr& texture, float u, float v);
int RotateTexture(const TexturePtr& texture, float angle);
int TextureWidth(const TexturePtr& texture); // uploaded (power-of-two) size
int TextureHeight(const TexturePtr& texture);
std::string TextureName(const TexturePtr& texture);               // absolute path of the file
TexturePtr GetBrushTexture(const BrushPtr& brush, int index = 0); // the layer's own texture
int SetCubeFace(const TexturePtr& texture, int face); // CUBE_...: face BackBufferToTex writes
int SetCubeMode(const TexturePtr& texture, int mode); // CUBEMODE_...
// Copies the top-left corner of the picture being drawn into the texture.
int BackBufferToTex(const TexturePtr& texture, int mipmap_level = 0, int frame = 0);
// Cameras and the 2D layer draw into the texture (its frame, or its SetCubeFace face)
// until the next call; none draws on the display again. Viewports set meanwhile are
// placed in the texture. 0 when the texture has no such frame.
int SetRenderTarget(const TexturePtr& texture, int frame = 0);
int CountMipmaps(const TexturePtr& texture); // number of the last mipmap level
int MipmapWidth(const TexturePtr& texture, int level);
int MipmapHeight(const TexturePtr& texture, int level);

// ---- Animation --------------------------------------------------------------------
// Skinned meshes and moving nodes from B3D and glTF files (LoadAnimMesh). Frames
// are absolute numbers; sequence 0 is the whole animation. UpdateWorld advances
// playing entities once per frame.
// Modes: 0 stop, 1 loop, 2 ping-pong, 3 once; trans > 0 blends in over that many updates.
int Animate(const EntityPtr& ent, int mode = 1, float speed = 1, int seq = 0, int trans = 0);
int SetAnimTime(const EntityPtr& ent, float time, int seq = 0); // poses there, stopped
// A new sequence counted from the start of seq; returns its number.
int ExtractAnimSeq(const EntityPtr& ent, int first_frame, int last_frame, int seq = 0);
int AnimSeq(const EntityPtr& ent);
int AnimLength(const EntityPtr& ent); // last frame minus first of the current sequence
float AnimTime(const EntityPtr& ent); // frames into the sequence; 0 while blending or stopped
int Animating(const EntityPtr& ent);  // 1 while a real animation plays or blends
// Sequences added to an animated mesh return their number; they start one frame
// after the last of sequence 0, which grows to cover them; -1 when none is added.
// The keys of another B3D file's bones, matched by name; -1 with a line naming the file:
int LoadAnimSeq(const EntityPtr& ent, const std::string& file);
int AddAnimSeq(const EntityPtr& ent, int length); // no keys yet; last minus first = length
int AnimSeqFirst(const EntityPtr& ent, int seq);  // first frame of seq, where its keys go; -1 none
// Keys the local pose a bone (or each bone of a mesh) has now at a frame of sequence 0,
// for the parts flagged; 1 when written. Animate and SetAnimTime then play it.
int SetAnimKey(const EntityPtr& ent, int frame, int pos = 1, int rot = 1, int scale = 1);

// ---- Collisions -------------------------------------------------------------------
// Types 1..99 (0 none; others are refused). Each world update sweeps every shown
// entity of a source type from where it stood at the last update to where it
// stands, against the entities of the rule's destination type, and puts it where
// the response leaves it. A mover that starts overlapping destinations (they
// moved into it, it was placed or copied there) is first pushed out of all of
// them at once, by the shortest way that drives it into none of them (within its
// radius per update); where only other movers are in the way, it gives way to
// the level. With no way out at all, as under a lift come down onto it with no
// room beside, it is held where it stands, overlapping the lift, until there is
// room again: never pushed through the floor. A sweep that starts closer than
// its radius to a surface it moves against meets it at once and is pushed out
// along its normal. Movers meet one another as the ellipsoids they are; one
// standing on a destination rides with it; movers are met where they stood until
// their own turn; a copy starts where it is at its first update. A destination
// at a place that is not finite is met by nothing (said once on standard error);
// a mover there waits until it is placed again. Freed entities (FreeEntity,
// ClearWorld) take no type and lose their impacts. Impacts are those of the last
// update and count from 1; out of range they read 0 or none; their normals are
// the surfaces' own.
// An unknown method or response is named on standard error (the rule then meets
// nothing, or slides with no limit).
int Collisions(int src_type, int des_type, int method, int response); // COLLIDE_, RESPONSE_
int ClearCollisions();                                                // removes every rule
int EntityType(const EntityPtr& ent, int type, int recursive = 0);    // moves it to type's list
int GetEntityType(const EntityPtr& ent);
// Ellipsoid; ry 0 takes rx. Radii that are not finite are refused, with a message.
int EntityRadius(const EntityPtr& ent, float rx, float ry = 0);
// Corner and size in the entity's own space; a negative size counts from the other side.
int EntityBox(const EntityPtr& ent, float x, float y, float z, float w, float h, float d);
int ResetEntity(const EntityPtr& ent); // forgets impacts; the next sweep starts here
int CountCollisions(const EntityPtr& ent);
EntityPtr EntityCollided(const EntityPtr& ent, int type); // ran into, or was run into by, type
float CollisionX(const EntityPtr& ent, int index);        // contact point, world space
float CollisionY(const EntityPtr& ent, int index);
float CollisionZ(const EntityPtr& ent, int index);
float CollisionNX(const EntityPtr& ent, int index); // unit normal
float CollisionNY(const EntityPtr& ent, int index);
float CollisionNZ(const EntityPtr& ent, int index);
float CollisionTime(const EntityPtr& ent, int index); // 0..1 along the movement
EntityPtr CollisionEntity(const EntityPtr& ent, int index);
SurfacePtr CollisionSurface(const EntityPtr& ent, int index); // COLLIDE_POLYGONS hits only
int CollisionTriangle(const EntityPtr& ent, int index);       // from 0 within the surface

// ---- Picking ----------------------------------------------------------------------
// A pick finds the nearest shown pickable entity along a line, front faces only,
// and keeps the contact for the Picked commands; finding none sets PickedTime 1
// and leaves the other results as they were.
// PICK_...; an obscurer 0 is still picked but EntityVisible sees through it.
int EntityPickMode(const EntityPtr& ent, int mode, int obscurer = 1); // a freed one: ignored
// Through a window pixel (y down) of the camera's last view; none before a render.
EntityPtr CameraPick(const CameraPtr& cam, float x, float y);
EntityPtr EntityPick(const EntityPtr& ent, float range); // along the entity's +z
// From (x, y, z) along (dx, dy, dz); radius sweeps a sphere.
EntityPtr LinePick(float x, float y, float z, float dx, float dy, float dz, float radius = 0);
// 1 when no pickable obscurer lies between them but dest or its own children.
int EntityVisible(const EntityPtr& src, const EntityPtr& dest);
float PickedX(); // contact point on the entity's surface, world space
float PickedY();
float PickedZ();
float PickedNX(); // unit normal
float PickedNY();
float PickedNZ();
float PickedTime(); // 0 at the line's start, 1 at its end
EntityPtr PickedEntity();
SurfacePtr PickedSurface(); // PICK_POLYGONS hits only
int PickedTriangle();       // from 0 within the surface
// 1 when a triangle of one passes through a triangle of the other, where they stand.
int MeshesIntersect(const MeshPtr& mesh1, const MeshPtr& mesh2);

// ---- Sound in the world ------------------------------------------------------------
// A sound emitted by an entity is heard from the listener: full volume within
// `distance` world units, falling as 1 / (1 + rolloff (d - 1)) beyond (d in those
// units), panned by its side. UpdateWorld moves the sounds with their entities.
// A listener made later replaces the last; doppler is accepted and not used.
EntityPtr CreateListener(const EntityPtr& parent, float rolloff = 1, float doppler = 1,
                         float distance = 1); // a pivot under parent (a camera)
ChannelPtr EmitSound(const SoundPtr& sound, const EntityPtr& ent); // plays it at ent

// ---- Debug ------------------------------------------------------------------------
// An on-screen debug overlay, called each frame after RenderWorld. DebugEntity reads the
// keypad: + and - step through ent's descendants (depth first, 0 is ent itself), /
// and * through the selected mesh's surfaces, 0 shows or hides the debug meshes (a
// red sphere round the selection and a red copy of its surface), 1 to 5 pick the
// text page: 1 position, 2 surface, 3 brushes, 4 and 5 camera.
int DebugWorld(); // entity counts by class, at the left edge
EntityPtr DebugEntity(const EntityPtr& ent, const CameraPtr& cam = nullptr); // the selection
int UpdateBoundingSphere(const EntityPtr& ent);                  // the sphere round a mesh's bounds
int UpdateSurface(const EntityPtr& ent, const SurfacePtr& surf); // the red copy, world space
int UpdateMarker(const EntityPtr& ent, const CameraPtr& cam);    // "X" bounds centre, "O" position
int EntityInfo1(const EntityPtr& ent);                           // position page
int EntityInfo2(const EntityPtr& ent, const SurfacePtr& surf);   // surface page
int EntityInfo3(const EntityPtr& ent, const SurfacePtr& surf);   // brush page
int EntityInfo4(const EntityPtr& ent, const CameraPtr& cam);     // camera page
float UpdateValue(float current, float target, float rate); // current + (target - current) * rate

// ==== Platform calls ================================================================
// Implemented by the platform layer (platform/), declared again here so that this
// page lists everything a program calls; the compiler checks both agree.

// ---- Display ----------------------------------------------------------------------
void AppTitle(const std::string& title);                             // title of a window
bool GraphicsModeExists(int width, int height, int depth, int rate); // rate 0 = any
void Flip(int sync); // present the frame; -1 paces to the display's rate (a page always paces)
void HidePointer();
void SetFullscreen(bool on); // the window to the whole screen at its size, and back
bool Fullscreen();
// Windows can be resized: the size follows, and so do the viewports of cameras that
// covered the whole window, at the next RenderWorld.
int WindowResized(); // 1 once after the window's size changed
int GraphicsWidth();
int GraphicsHeight();
void FinishDrawing();                     // waits until everything given has been drawn
void BeginFragmentCount();                // counts fragments shaded until EndFragmentCount
std::uint64_t EndFragmentCount();         // 0 where the driver cannot count
void CountEachDraw(bool on);              // each draw call's fragments, for TakeDrawCounts
std::vector<DrawCount> TakeDrawCounts();  // what each draw since the last call shaded
void ForceWindowedDisplay(bool windowed); // later displays open as windows
void CaptureFrames(const std::string& dir, int every); // every Nth frame as DIR/frame-NNNNN.png

// ---- Time -------------------------------------------------------------------------
// On the virtual clock time stands still but at each Flip, which adds 1/60 s.
int MilliSecs();                   // milliseconds since start
TimerPtr CreateTimer(float hertz); // periodic timer counting ticks
int TimerTicks(const TimerPtr& timer);
void StopTimer(const TimerPtr& timer); // ticks freeze at their count
void Delay(int millis);                // sleeps; nothing on the virtual clock
void UseVirtualClock(bool on);

// ---- Keyboard, mouse and gamepads -------------------------------------------------
// Key codes are the KEY_... constants (platform/input.h): KEY_ESCAPE 27, arrows 37-40,
// 0-9 48-57, A-Z 65-90, keypad 0-9 96-105, F1-F24 112-135, KEY_LSHIFT 160 ... KEY_RALT
// 165; other keys KEY_OTHER + SDL scancode. Mouse buttons: 1 left, 2 right, 3 middle.
int KeyHit(int key);  // presses since the last query for that key
int KeyDown(int key); // 1 while held
int GetKey();         // next typed character (Unicode; 8, 9, 13, 27 for those keys), 0 none
void FlushKeys();     // forgets keys, typed characters and clicks
int MouseX();         // pointer position in window pixels from the top left
int MouseY();
int MouseZ();      // wheel: notches up minus notches down
int MouseXSpeed(); // pixels moved since the last call (or MoveMouse)
int MouseYSpeed();
int MouseZSpeed();            // wheel notches since the last call
int MouseDown(int button);    // 1 while held
int MouseHit(int button);     // clicks since the last query for that button
void MoveMouse(int x, int y); // warps the pointer; speeds count from there
void GrabPointer(bool on);    // mouse-look: pointer hidden and held, speeds count its motion
void ShowPointer();
// Gamepads (SDL's game controllers), ports from 0; a missing pad reads 0.
int JoyType(int port = 0);             // 0 none, 1 a gamepad
float JoyAxis(int axis, int port = 0); // JOYAXIS_...: sticks -1..1, triggers 0..1
float JoyX(int port = 0);              // left stick
float JoyY(int port = 0);
int JoyDown(int button, int port = 0); // JOY_A ... JOY_DPAD_RIGHT; 1 while held
int JoyHit(int button, int port = 0);  // presses since the last query

// ---- Recording and replay ---------------------------------------------------------
// VANTOR_RECORD=FILE records a run's input from its start, VANTOR_REPLAY=FILE plays it
// back frame for frame (VANTOR_REPLAY_THEN=live then hands over to the devices).
bool RecordInput(const std::string& path); // records input from here on; false when it cannot
void StopRecording();                      // the file keeps every frame ended so far

// ---- Quitting ---------------------------------------------------------------------
// 1 once the window's close button, SIGINT or SIGTERM asked the program to end
// (Escape is only a key). While a request is pending a second signal ends the
// program at once, so one that never asks can still be stopped.
int QuitRequested();
void RequestQuit(); // as if the window had been closed

// ---- 2D images --------------------------------------------------------------------
// Window pixels from the top left. Flags: MASKEDIMAGE, FILTEREDIMAGE, MIPMAPPEDIMAGE;
// -1 takes the layer's defaults. Blend modes: MASKBLEND, SOLIDBLEND, ALPHABLEND,
// LIGHTBLEND, SHADEBLEND.
ImagePtr LoadImage(const std::string& path, int flags = -1); // none on failure
// Cells cut from a sheet in row order.
ImagePtr LoadAnimImage(const std::string& path, int cell_width, int cell_height, int first_cell,
                       int count, int flags = -1);
ImagePtr CreateImageFromPixmap(const PixmapPtr& pixmap, int flags = -1);
void SetImageHandle(const ImagePtr& image, float x, float y); // point drawn at x, y
void MidHandleImage(const ImagePtr& image);
int ImageWidth(const ImagePtr& image);
int ImageHeight(const ImagePtr& image);
void DrawImage(const ImagePtr& image, float x, float y, int frame = 0);
void DrawRect(float x, float y, float width, float height);
void Flush2D(); // draws held-back images and rectangles now (before raw OpenGL)
void DrawText(const std::string& text, float x, float y);
// A font file (TrueType, OpenType, ...) or an installed family ("DejaVu Serif:bold").
FontPtr LoadFont(const std::string& path, int pixel_height);
void SetFont(const FontPtr& font); // for DrawText; none: the built-in DejaVu Sans Mono, 14 px
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
void SetColor(int r, int g, int b); // 0..255, for everything drawn after
void SetAlpha(float alpha);
void SetRotation(float degrees);
void SetScale(float x, float y);
void SetBlend(int mode);
int GetBlend();

// ---- Pixmaps ----------------------------------------------------------------------
PixmapPtr LoadPixmap(const std::string& path); // PNG, JPEG or BMP; none when undecodable
PixmapPtr CreatePixmap(int width, int height, PixelFormat format); // zero-filled
bool SavePixmapPNG(const PixmapPtr& pixmap, const std::string& path, int compression = 6);

// ---- Audio ------------------------------------------------------------------------
AudioSamplePtr LoadAudioSample(const std::string& path); // Ogg Vorbis, decoded whole
// Over existing PCM memory, which must outlive it. Formats: SF_MONO16LE, SF_STEREO16LE.
AudioSamplePtr CreateStaticAudioSample(const void* pcm, int length, int hertz, int format);
SoundPtr LoadSound(const AudioSamplePtr& sample, int flags = 0); // flags 1 loops
// WAV (PCM, float or A/mu-law) or Ogg Vorbis; none, and a line naming the file on
// standard error, when it cannot be read.
SoundPtr LoadSound(const std::string& path);
void LoopSound(const SoundPtr& sound);
void SoundVolume(const SoundPtr& sound, float volume); // 1 as recorded, 0 silent
void SoundPan(const SoundPtr& sound, float pan);       // -1 left .. 1 right
void SoundPitch(const SoundPtr& sound, int hertz);     // playback rate; 0 the file's own
ChannelPtr PlaySound(const SoundPtr& sound);           // playing at once, with those settings
void PauseChannel(const ChannelPtr& channel);          // ResumeChannel goes on
void ChannelVolume(const ChannelPtr& channel, float volume);
void ChannelPan(const ChannelPtr& channel, float pan);
void ChannelPitch(const ChannelPtr& channel, int hertz);
ChannelPtr CueSound(const SoundPtr& sound); // a channel at the sound's start, paused
void ResumeChannel(const ChannelPtr& channel);
void StopChannel(const ChannelPtr& channel);
bool ChannelPlaying(const ChannelPtr& channel);
void CaptureAudio(const std::string& wav_path); // what would play, into a WAV file

// ---- Files and output -------------------------------------------------------------
// Streams read little-endian numbers, strings and lines; reads past the end give 0.
StreamPtr ReadFile(const std::string& path);  // none when it cannot open
StreamPtr WriteFile(const std::string& path); // created or truncated
void CloseFile(const StreamPtr& stream);
bool FileExists(const std::string& path);
std::string CurrentDir();
bool ChangeDir(const std::string& path);
void EnterProgramDir();              // makes the running program's folder the working directory
void Print(const std::string& line); // one line on standard output
void PrintError(const std::string& line); // one line on standard error
void EnableDebugLog(bool on);             // DebugLog lines to standard error
void DebugLog(const std::string& line);

// ---- Random numbers ---------------------------------------------------------------
void SeedRnd(int seed);
int Rand(int low, int high);                     // both ends included
double Rnd(double low = 1.0, double high = 0.0); // between the two bounds
