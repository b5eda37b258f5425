// Files and directories.
#pragma once
#include <string>

bool FileExists(const std::string& path); // a regular file
std::string CurrentDir();                 // absolute, with forward slashes
bool ChangeDir(const std::string& path);

// Why path cannot be read as a file ("file not found", "a folder, not a file", "not
// a regular file" for a device or pipe, which could be read forever, "empty
// file"), or "" when it can. Every loader asks this first.
std::string FileProblem(const std::string& path);
// A loader's failure, said the one way every loader says it: one line on standard
// error, the path as given, ": ", the reason.
void ReportFileProblem(const std::string& path, const std::string& problem);
