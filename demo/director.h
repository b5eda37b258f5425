// The scene director: the body of the main loop. Before the loop it resets the
// scenes' state, cues the music and sets up the intro; each frame it fires the
// timeline's events, runs the current scene (0 intro, 1 walking cubes, 2
// bouncing ball, 3 ending), renders the glow pass and the world, and draws
// texts, flash and bars on top.
#pragma once

namespace director {

// Resets the scenes to their start, cues the music, shows the ship and the
// tunnel, and stands the title.
void PrepareStart();
void StartMusic();    // the music starts playing now
void FramePreroll();  // one frame while waiting for the music
void FrameTimeline(); // one frame of the timeline; ends the program at its last tick

} // namespace director
