// The check made by commands that load textures: pixels are uploaded as they
// load, so before Graphics3D there is nowhere to put them and they would draw white.
#pragma once
#include <string>

// True while a display is open; otherwise one line, "COMMAND before Graphics3D: WHAT".
bool DisplayOpenFor(const char* command, const std::string& what);
