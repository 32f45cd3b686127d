#pragma once
// The scene the game starts with.
#include "engine/Node.h"

engine::NodePtr makeFirstScene();
