#pragma once
// The ratio of pixels to points that drawing uses: the director's content
// scale factor (2 on the retina phone with retina display on, else 1).
namespace engine {
float contentScaleFactor();
}  // namespace engine
