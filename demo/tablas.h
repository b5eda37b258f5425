// The demo's choreography as built-in data: five lists of event ticks with their
// cursors, the camera track of the walking-cubes scene and the ball's bounce speeds.
#pragma once
#include <vector>

namespace tablas {

// Stored after the last event of every list; no tick ever reaches it.
constexpr int MARCA_FINAL = 1000000;

// An event list and its cursor.
struct tlista {
    std::vector<int> ticks; // ascending, ending with MARCA_FINAL
    int pos = 0;

    // Fires at most one event per call: when the tick at the cursor minus
    // `adelanto` has been reached, the cursor advances and true is returned.
    bool dispara(int frsync, int adelanto = 0);
};

// The event lists; the director and the scenes advance their cursors.
struct tlistas {
    tlista crash, boing, pow, poum, powcubo;
};

extern tlistas listas;

// One record of the camera track.
struct tcamara_registro {
    int cam_hasta;                     // tick from which the next record is taken
    int cam_i, cam_j;                  // the walking cube whose shadow the camera follows
    int cam_dist;                      // distance moved along the camera's own z axis
    float cam_pitch, cam_yaw, cam_vel; // rotation, and yaw added every frame
};

// Builds the event lists, in the order crash, boing, pow, poum, powcubo, with
// every cursor at the start.
void ReadTables();

// Sequential reads, each from its own start: the camera track from scene 1 on,
// the bounce speeds from scene 2 on.
void RestartCameraTrack();
tcamara_registro NextCameraRecord();
void RestartBounces();
float NextBounce();

} // namespace tablas
