#pragma once
// One sound file the game asks for and how to make it.
#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace synth {

struct Recipe {
  std::string file;  // the exact name the game plays
  bool music = false;
  std::function<Mix()> make;
};

std::vector<Recipe> effectRecipes();
std::vector<Recipe> musicRecipes();

}  // namespace synth
