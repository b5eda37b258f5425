// The implementation of Debian's tinygltf header, with the stb image codecs it
// decodes embedded pictures with.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <tiny_gltf.h>
