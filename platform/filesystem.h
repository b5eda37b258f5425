// Files and directories.
#pragma once
#include <string>

bool FileExists(const std::string& path); // a regular file
std::string CurrentDir();                 // absolute, with forward slashes
bool ChangeDir(const std::string& path);
