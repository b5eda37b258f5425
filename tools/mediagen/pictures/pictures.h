// The demo's pictures, each painted from scratch by code.
#pragma once
#include <string>

#include "canvas.h"

// 800 x 400: a night sky over a tiled floor with the group's name.
Canvas PaintLoadingPicture();

// The demo lights its bodies by adding ramps and lays a glow of the last frame
// over the next, so the surfaces and ramps are painted on the dark side.

// Surfaces. The ball pattern repeats seamlessly: the engine combines it with
// the body's colour as a dot product, so its mid grey gives black and its
// white rings and black dots light up on different bodies.
Canvas PaintBallPattern();  // bola.bmp, 256 x 256
Canvas PaintCheckerFloor(); // cubo.bmp, 512 x 512: laid once over the whole floor
Canvas PaintFloorTile();    // baldosa.png, 128 x 128: repeated 128 times each way
Canvas PaintTunnelTile();   // baldosa3.png, 256 x 256: the face and bevel of a tunnel tile

// Light and shade.
Canvas PaintRoundShadow(); // shadow.png, 128 x 128, black with a soft round alpha
Canvas PaintBoxShadow();   // shadow2.png, 128 x 128, the same as a soft rounded square
Canvas PaintSphereMap();   // spheremap.jpg, 256 x 256: a sky and ground seen in a mirror ball
Canvas PaintRimRamp();     // rampa_circulo.png, 256 x 256: dark middle, light rim
Canvas PaintLightRamp();   // rampa_linea.bmp, 64 x 256: light at the top fading to black

// 512 x 512: the ship's skin, laid out as its model maps it (see ship_model.cpp).
Canvas PaintShipSkin();

// Lettering.
Canvas PaintScroller(); // scroll.png, 2048 x 64: 256 cells of 8 x 64
// textos/*.png, 384 x 384 (16 x 16 cells of 24): one word in a gradient from top to bottom.
Canvas PaintWord(const std::string& word, Colour top, Colour bottom);
Canvas PaintTitle();     // textos/title.png, 384 x 384
Canvas PaintBoingBall(); // textos/bola.png, 256 x 256: 16 x 16 cells of 16
