// TModelFolder: while a model loads, the working directory is the model's own
// folder, so the texture files it names resolve beside it. The folder the caller
// had is back when the guard goes, on every way out (errors included).
#pragma once
#include <string>

#include "platform/filesystem.h"

class TModelFolder {
  public:
    explicit TModelFolder(const std::string& folder) : saved_(CurrentDir()) {
        if (!folder.empty()) ChangeDir(folder);
    }
    ~TModelFolder() { ChangeDir(saved_); }
    TModelFolder(const TModelFolder&) = delete;
    TModelFolder& operator=(const TModelFolder&) = delete;

  private:
    std::string saved_;
};
