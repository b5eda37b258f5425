// The one place OpenGL's headers are included, and the loader chosen. On the
// desktop GLEW loads every profile's entry points. In a browser OpenGL is WebGL 2,
// which emscripten offers as OpenGL ES 3.0 through its own headers with no loader;
// only the shader back end is built there, and VANTOR_GL_DESKTOP marks the few
// desktop-only paths (loader queries, compatibility-profile calls) the shared
// code keeps out of that build. Only the render device's sources include this.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define VANTOR_GL_DESKTOP 0
#else
#include <GL/glew.h>
#define VANTOR_GL_DESKTOP 1
#endif
