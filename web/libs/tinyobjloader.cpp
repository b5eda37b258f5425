// The implementation of Debian's tinyobjloader header.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
