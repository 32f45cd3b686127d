#pragma once
// What the menu screens share: the device layout choice, the picture names
// by device and the worlds' numbers. Moves between screens, with their
// fade, purge and loading picture, belong to the navigator.
#include <string>

#include "engine/Node.h"
#include "engine/Types.h"

class MenuScreen {
 public:
  MenuScreen() = delete;

  static constexpr float kLoadingSeconds = 0.2f;
  static constexpr int kFirstWorld = 1;
  static constexpr int kLastWorld = 6;
  static constexpr int kLevelsPerWorld = 20;
  static constexpr int kMusicTrack = 3;
  // Text printed on the store's cream panels and the pale pictures: dark, so
  // it reads at 4.5:1 or better (white there reads at about 1.2:1).
  static constexpr engine::Color3B kInkOnPale{70, 40, 20};

  // The pad layout applies only when the device says it is a pad.
  static bool isPad();
  static std::string pick(const std::string& phone, const std::string& pad) { return isPad() ? pad : phone; }
  static engine::Vec2 pickPoint(engine::Vec2 phone, engine::Vec2 pad) { return isPad() ? pad : phone; }
  static float pickValue(float phone, float pad) { return isPad() ? pad : phone; }

  static bool isWorld(int world) { return world >= kFirstWorld && world <= kLastWorld; }
  static int clampWorld(int world);
};
