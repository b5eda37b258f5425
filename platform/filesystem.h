// Files and directories.
#pragma once
#include <string>

bool FileExists(const std::string& path); // a regular file
std::string CurrentDir();                 // absolute, with forward slashes
bool ChangeDir(const std::string& path);

// Why a path cannot be read as a file. Every loader asks CheckFile first.
enum class FileProblem {
    Readable,   // none: it can be read
    NotFound,   // "file not found"
    Folder,     // "a folder, not a file"
    NotRegular, // "not a regular file": a device or pipe, which could be read forever
    Empty,      // "empty file"
};
FileProblem CheckFile(const std::string& path);
// The problem as messages word it (above); "" when the file is readable.
std::string Wording(FileProblem problem);
// A loader's failure, said the one way every loader says it: one line on standard
// error, the path as given, ": ", the reason.
void ReportFileProblem(const std::string& path, const std::string& problem);
