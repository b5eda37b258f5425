// The folder that holds the running program. Finding it takes SDL, so it sits
// apart from the plain file queries in filesystem.h, which SDL-free tools use.
#pragma once
#include <string>

std::string ProgramDir(); // folder that holds the running executable
void EnterProgramDir();   // makes ProgramDir() the working directory
