#pragma once
// Folders of the program: the data folder (user-defaults store, score
// database, event log) and the flat resource folder (the "bundle").
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// $XDG_DATA_HOME/quimble, else ~/.local/share/quimble, unless --data-dir set it.
// Created on first use.
std::string dataDirectory();
void setDataDirectory(const std::string& dir);

// Search order: --resources DIR, else resources/ next to the program, else the
// installed share folder. The first existing one is used.
void setResourceDirectoryOverride(const std::string& dir);
void setProgramPath(const std::string& argv0);
std::vector<std::string> resourceSearchPath();
std::string resourceDirectory();

// Writes a whole file (replacing it), checking every step through the close,
// so a full disk or a read-only folder is an error and never a silent loss.
// False with the reason in `why`.
bool writeFileChecked(const std::string& path, const void* data, size_t size, std::string& why);

}  // namespace platform
