// The scene director: what happens before the loop and in every frame of the
// pre-roll and of the timeline.
#pragma once

namespace director {

void CargaMusica();      // decodes the music track
void CargaEscena();      // loads every asset and builds the scene and effect objects
void LeeTablas();        // reads the timeline tables
void PreparaInicio();    // cues the music and sets up the first scene
void EmpiezaMusica();    // the music starts playing now
void FramePreroll();     // one frame while waiting for the music
void FrameTimeline();    // one frame of the timeline (ends the program at its last tick)

// The letterbox bars framing the 800 x 400 picture.
void barras();

} // namespace director
