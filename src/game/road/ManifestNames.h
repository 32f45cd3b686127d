#pragma once
// The manifest as the build generated it (assets/manifest/*.txt), compiled
// in: the shipped "manifest.txt" must list every one of these.
#include <string>
#include <vector>

struct ManifestEntry {
  std::string kind, name;
};

const std::vector<ManifestEntry>& builtManifest();
