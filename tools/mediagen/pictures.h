// The demo's pictures, each painted from scratch by code.
#pragma once
#include "canvas.h"

// 800 x 400: a night sky over a tiled floor with the group's name.
Canvas PaintLoadingPicture();
