#pragma once
// One sheet of the pictures of a world (world 1 unless asked) and of the avatar pieces, with a
// mock-up of a play frame and of the store's preview, for a person to judge
// the game's look at a glance. Not run by the build.
#include <string>
#include <vector>

#include "Manifest.h"

namespace art {

bool writeContactSheet(const std::vector<ManifestEntry>& entries, const std::string& resources, const std::string& out,
                       int world = 1);

}  // namespace art
