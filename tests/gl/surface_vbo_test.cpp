// Surface buffer objects: made on the first fill, refilled by change bits, and
// always as large as the vertex count once filled, even for the arrays whose
// bits a growing surface does not set.
#include <gtest/gtest.h>

#include "geometry/surface.h"
#include "gl_helpers.h"
#include "vantor.h"
#include "render/gl_objects.h"

namespace {

int BufferBytes(GLenum target, unsigned int name) {
    GLint size = -1;
    glBindBufferARB(target, name);
    glGetBufferParameterivARB(target, GL_BUFFER_SIZE_ARB, &size);
    glBindBufferARB(target, 0);
    return size;
}

struct Sizes {
    int coords, tex0, tex1, normals, colours, tris;
};

Sizes BufferSizes(const TSurface& surf) {
    return {BufferBytes(GL_ARRAY_BUFFER_ARB, render::BufferNames(surf.buffers)[render::SLOT_COORDS]),
            BufferBytes(GL_ARRAY_BUFFER_ARB, render::BufferNames(surf.buffers)[render::SLOT_TEX_COORDS0]),
            BufferBytes(GL_ARRAY_BUFFER_ARB, render::BufferNames(surf.buffers)[render::SLOT_TEX_COORDS1]),
            BufferBytes(GL_ARRAY_BUFFER_ARB, render::BufferNames(surf.buffers)[render::SLOT_NORMALS]),
            BufferBytes(GL_ARRAY_BUFFER_ARB, render::BufferNames(surf.buffers)[render::SLOT_COLORS]),
            BufferBytes(GL_ELEMENT_ARRAY_BUFFER_ARB, render::BufferNames(surf.buffers)[render::SLOT_TRIS])};
}

void ExpectSizesFor(const TSurface& surf) {
    const Sizes s = BufferSizes(surf);
    EXPECT_EQ(s.coords, surf.no_verts * 12);
    EXPECT_EQ(s.tex0, surf.no_verts * 8);
    EXPECT_EQ(s.tex1, surf.no_verts * 8);
    EXPECT_EQ(s.normals, surf.no_verts * 12);
    EXPECT_EQ(s.colours, surf.no_verts * 16);
    EXPECT_EQ(s.tris, surf.no_tris * 6);
}

TEST(SurfaceVBO, BuffersAreMadeLazilyAndFollowTheVertexCount) {
    ASSERT_TRUE(glGenBuffersARB);
    auto surf = std::make_shared<TSurface>();
    for (int i = 0; i < 3; ++i)
        AddVertex(surf, static_cast<float>(i), 0, 0);
    AddTriangle(surf, 0, 1, 2);
    EXPECT_EQ(surf->buffers, 0u); // editing makes no buffers

    surf->UpdateVBO();
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_NE(render::BufferNames(surf->buffers)[slot], 0u) << slot;
    EXPECT_EQ(surf->reset_vbo, 0);
    ExpectSizesFor(*surf);

    // Growing marks coordinates, texture coordinates and triangles only; normals
    // and colours must grow with them all the same.
    AddVertex(surf, 0, 1, 0);
    AddTriangle(surf, 0, 2, 3);
    EXPECT_EQ(surf->reset_vbo & (4 | 8), 0);
    surf->UpdateVBO();
    ExpectSizesFor(*surf);

    const auto handle = surf->buffers;
    const GLuint coords_name = render::BufferNames(handle)[render::SLOT_COORDS];
    VertexColor(surf, 3, 255, 0, 0);
    surf->UpdateVBO();
    EXPECT_EQ(surf->buffers, handle); // refilled, not remade
    float red = 0;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, render::BufferNames(surf->buffers)[render::SLOT_COLORS]);
    glGetBufferSubDataARB(GL_ARRAY_BUFFER_ARB, 3 * 16, sizeof red, &red);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    EXPECT_EQ(red, 1.0f);

    surf->FreeVBO();
    EXPECT_EQ(surf->buffers, 0u);
    EXPECT_EQ(glIsBufferARB(coords_name), GL_FALSE);
}

// A surface whose arrays are shorter than its vertex count (a deformed copy holds
// positions only) uploads what it has instead of reading past its arrays.
TEST(SurfaceVBO, ShortArraysUploadOnlyWhatTheyHold) {
    auto surf = std::make_shared<TSurface>();
    surf->no_verts = 4;
    surf->vert_coords.assign(12, 0.5f);
    surf->UpdateVBO();
    const Sizes s = BufferSizes(*surf);
    EXPECT_EQ(s.coords, 48);
    EXPECT_EQ(s.normals, 0);
    EXPECT_EQ(s.colours, 0);
    EXPECT_EQ(s.tris, 0);
}

} // namespace
