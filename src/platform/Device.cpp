/*
 * Keeps the chosen device profile in one shared object and converts between window pixels and
 * points. letterbox() places the frame in the window, and windowToPoints() undoes that placement
 * for a mouse position. Both need the same window height, or positions shift vertically.
 */
#include "platform/Device.h"

#include <algorithm>
#include <cmath>

namespace platform {

Device& Device::current() {
  static Device d;
  return d;
}

bool Device::parseProfile(const std::string& name, DeviceProfile& out) {
  if (name == "iphone") out = DeviceProfile::IPhone;
  else if (name == "iphone-retina") out = DeviceProfile::IPhoneRetina;
  else if (name == "ipad") out = DeviceProfile::IPad;
  else return false;
  return true;
}

std::string Device::profileName() const {
  switch (profile_) {
    case DeviceProfile::IPhone: return "iphone";
    case DeviceProfile::IPhoneRetina: return "iphone-retina";
    case DeviceProfile::IPad: return "ipad";
  }
  return "ipad";
}

// Integer division rounds down: 480x320 in 1920x1080 gives min(4, 3) = 3. An area smaller than the
// layout gives 0, raised to 1.
int wholeMultipleToFit(int layoutWidth, int layoutHeight, int availableWidth, int availableHeight) {
  if (layoutWidth <= 0 || layoutHeight <= 0) return 1;
  return std::max(1, std::min(availableWidth / layoutWidth, availableHeight / layoutHeight));
}

Viewport letterbox(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
  Viewport vp;
  if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return vp;
  // The tighter side sets the scale: 1024x768 in 1920x1080 gives min(1.875, 1.40625), so 1440x1080
  // at x = 240, y = 0.
  double s = std::min(static_cast<double>(windowWidth) / frameWidth, static_cast<double>(windowHeight) / frameHeight);
  vp.width = std::max(1, static_cast<int>(std::lround(frameWidth * s)));
  vp.height = std::max(1, static_cast<int>(std::lround(frameHeight * s)));
  vp.x = (windowWidth - vp.width) / 2;
  vp.y = (windowHeight - vp.height) / 2;
  return vp;
}

bool windowToPoints(const Viewport& vp, int windowHeight, float wx, float wy, float pointsWidth, float pointsHeight,
                    float& px, float& py) {
  // An empty viewport leaves px and py untouched; on a bar they are still written, outside the
  // screen's range.
  if (vp.width <= 0 || vp.height <= 0) return false;
  float fromBottom = static_cast<float>(windowHeight) - wy;
  float u = (wx - vp.x) / vp.width;
  float v = (fromBottom - vp.y) / vp.height;
  px = u * pointsWidth;
  py = v * pointsHeight;
  return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

}  // namespace platform
