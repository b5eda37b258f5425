// Chunk ids of the 3DS file format: the ones the model loader reads and the
// media generator writes.
#pragma once
#include <cstdint>

namespace chunks_3ds {

enum ChunkId : std::uint16_t {
    MAIN3DS = 0x4D4D,
    EDIT3DS = 0x3D3D,
    EDIT_OBJECT = 0x4000,
    OBJ_TRIMESH = 0x4100,
    TRI_VERTEXLIST = 0x4110,
    TRI_FACELIST = 0x4120,
    TRI_FACEMATLIST = 0x4130,
    TRI_MAPPINGCOORDS = 0x4140,
    MAT_BLOCK = 0xAFFF,
    MAT_NAME = 0xA000,
    MAT_AMBIENT = 0xA010,
    MAT_DIFFUSE = 0xA020,
    MAT_SPECULAR = 0xA030,
    MAT_SHININESS = 0xA040,
    MAT_TEXMAP = 0xA200,
    MAT_TEXMAP2 = 0xA33A,
    MAP_FILENAME = 0xA300,
    MAP_VSCALE = 0xA354,
    MAP_USCALE = 0xA356,
    MAP_UOFFSET = 0xA358,
    MAP_VOFFSET = 0xA35A,
    MAP_ANGLE = 0xA35C,
    COLOR_F = 0x0010,
    COLOR_24 = 0x0011,
    LIN_COLOR_24 = 0x0012,
    LIN_COLOR_F = 0x0013,
    PERCENT_I = 0x0030,
    PERCENT_F = 0x0031,
};

} // namespace chunks_3ds
