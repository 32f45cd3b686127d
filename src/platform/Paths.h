#pragma once
// Folders of the program: the data folder (user-defaults store, score
// database, event log) and the flat resource folder (the "bundle").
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

}  // namespace platform
