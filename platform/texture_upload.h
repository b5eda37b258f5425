// Uploads a 32-bit RGBA pixmap as a new OpenGL 2D texture for the 2D layer and
// its font. Needs the display's context to be current.
#pragma once
#include "pixmap.h"

// Returns the texture name, left bound to GL_TEXTURE_2D. Edges clamp; filtered
// textures are bilinear, others nearest; mipmapped ones build their chain on upload.
unsigned UploadTexture(const TPixmap& rgba, bool filtered, bool mipmapped);

int PowerOfTwoAtLeast(int n); // the smallest power of two not below n (1 for n <= 1)
