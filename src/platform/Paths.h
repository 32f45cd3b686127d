#pragma once
// Folders of the program: the data folder (user-defaults store, score
// database, event log) and the flat resource folder (the "bundle").
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// $XDG_DATA_HOME/quimble, else ~/.local/share/quimble, unless --data-dir set it;
// the home is $HOME, else the password database's entry of the user. Made
// (private to the user) on first use. Empty when there is no home at all.
std::string dataDirectory();
void setDataDirectory(const std::string& dir);
// The data folder when --data-dir gives none, made of nothing. Empty with
// the reason in `whyNone` when there is no home; `note` tells where it is
// when that is not the usual place (HOME unset).
std::string defaultDataDirectory(std::string& note, std::string& whyNone);
// Where dataDirectory() comes from when it is not the usual place (the home
// found in the password database), for telling the player; else empty.
std::string dataDirectoryNote();
// Why there is no data folder (no --data-dir, no HOME, no password entry).
std::string noDataDirectoryReason();

// Whether `dir` may hold progress, the way OpenSSH treats its folders: it
// belongs to the user running the game and no other user can write it (not
// writable by all; writable by its group only when that is the user's own
// group). Otherwise another user could plant links or files in it. False
// with the reason.
bool isPrivateFolder(const std::string& dir, std::string& why);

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
// The same for a file of the data folder: a link at `path` is refused.
bool writeDataFileChecked(const std::string& path, const void* data, size_t size, std::string& why);
// open(2) of a file in the data folder for writing (O_WRONLY | `flags`, with
// O_NOFOLLOW and O_CLOEXEC): a link planted there is refused, not followed.
int openForWriting(const std::string& path, int flags, mode_t mode = 0644);

}  // namespace platform
