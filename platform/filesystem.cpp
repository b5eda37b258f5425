// Files and directories through std::filesystem.
#include "filesystem.h"

#include <filesystem>
#include <system_error>

#include "log.h"

namespace fs = std::filesystem;

// The error_code overload turns a failed lookup, such as a folder that cannot be entered, into
// false rather than an exception; an empty path is false without asking the filesystem.
bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

FileProblem CheckFile(const std::string& path) {
    std::error_code error;
    // An empty path gets a default file_status, whose type is none, so it is reported as NotFound
    // without a lookup; a lookup that fails also gives a status that does not exist.
    const fs::file_status status = path.empty() ? fs::file_status() : fs::status(path, error);
    if (!fs::exists(status)) return FileProblem::NotFound;
    if (fs::is_directory(status)) return FileProblem::Folder;
    if (!fs::is_regular_file(status)) return FileProblem::NotRegular;
    // Empty only when the size was read and is zero; a size that cannot be read falls through to
    // Readable.
    if (fs::file_size(path, error) == 0 && !error) return FileProblem::Empty;
    return FileProblem::Readable;
}

std::string Wording(FileProblem problem) {
    switch (problem) {
    case FileProblem::Readable:
        break;
    case FileProblem::NotFound:
        return "file not found";
    case FileProblem::Folder:
        return "a folder, not a file";
    case FileProblem::NotRegular:
        return "not a regular file";
    case FileProblem::Empty:
        return "empty file";
    }
    return "";
}

void ReportFileProblem(const std::string& path, const std::string& problem) {
    PrintError(path + ": " + problem);
}

std::string CurrentDir() {
    std::error_code error;
    const fs::path dir = fs::current_path(error);
    // An empty string when the current folder cannot be read.
    return error ? std::string() : dir.generic_string();
}

bool ChangeDir(const std::string& path) {
    std::error_code error;
    // A folder that cannot be entered leaves the current one and returns false.
    fs::current_path(path, error);
    return !error;
}
