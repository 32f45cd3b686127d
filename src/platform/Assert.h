#pragma once
// Programmer errors: a caller's mistake that only a bug can make (never bad
// input from a file, a server or a player). Debug builds stop at once with
// the message; release builds compile the check away and keep the code's
// own fallback after it.
#include <cassert>

#define QUIMBLE_ASSERT(condition, message) assert((condition) && (message))
