// The demo's models, each authored in the space the demo uses it in: +x
// right, +y up, +z forward (left-handed), with no axis change on loading.
#pragma once
#include "writers/writer_3ds.h"
#include "writers/writer_b3d.h"

Model3DS BuildShip();       // nave2.3ds: nose along +z, about its centre
Model3DS BuildBall();       // bola2.3ds: a sphere of radius 1.5 about the origin
Model3DS BuildCube();       // cubo4.3ds: edge 3, its rolling edge along the x axis
Model3DS BuildFloor();      // suelo.3ds: the square -5..5 in x and z at y = 0
Model3DS BuildTunnelTile(); // baldosa3.3ds: a bevelled tile lying face up
Model3DS BuildShadow();     // shadow.3ds: a square on the floor under a cube
ModelB3D BuildFigure();     // figure.b3d: a skinned figure with idle, walk and wave
