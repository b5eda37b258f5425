// The one place OpenGL's headers are included: the loader (GLEW) is chosen here,
// so a build on another loader (libepoxy, or emscripten's GLES 3 headers) changes
// this file only. Only the render device's sources include it.
#pragma once
#include <GL/glew.h>

#include <GL/glu.h>
