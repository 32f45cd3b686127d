/*
 * Asks the current device whether it is a pad, and limits world numbers.
 */
#include "menus/MenuScreen.h"

#include <algorithm>

#include "platform/Device.h"

bool MenuScreen::isPad() { return platform::Device::current().isPad(); }

int MenuScreen::clampWorld(int world) { return std::clamp(world, kFirstWorld, kLastWorld); }
