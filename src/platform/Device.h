#pragma once
// The device the game believes it runs on, chosen with --device: the idiom
// (phone or pad), the screen scale and the landscape screen in points.
#include <string>

namespace platform {

enum class DeviceProfile { IPhone, IPhoneRetina, IPad };
enum class UserInterfaceIdiom { Phone, Pad };

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;  // in window pixels, origin bottom-left
};

class Device {
 public:
  static Device& current();
  // Accepts "iphone", "iphone-retina", "ipad"; false on anything else.
  static bool parseProfile(const std::string& name, DeviceProfile& out);

  void setProfile(DeviceProfile p) { profile_ = p; }
  DeviceProfile profile() const { return profile_; }
  std::string profileName() const;

  UserInterfaceIdiom userInterfaceIdiom() const {
    return profile_ == DeviceProfile::IPad ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
  }
  bool isPad() const { return userInterfaceIdiom() == UserInterfaceIdiom::Pad; }
  // The main screen's scale (2 on the retina phone).
  float screenScale() const { return profile_ == DeviceProfile::IPhoneRetina ? 2.0f : 1.0f; }
  // Landscape screen in points: 480x320 on the phones, 1024x768 on the pad.
  float screenWidthPoints() const { return isPad() ? 1024.f : 480.f; }
  float screenHeightPoints() const { return isPad() ? 768.f : 320.f; }
  // Pixels of the drawn frame (points times scale).
  int framePixelWidth() const { return static_cast<int>(screenWidthPoints() * screenScale()); }
  int framePixelHeight() const { return static_cast<int>(screenHeightPoints() * screenScale()); }

 private:
  DeviceProfile profile_ = DeviceProfile::IPad;
};

// The largest whole multiple (at least 1) of a layout of w x h points that
// fits an area of the screen: the size a window opens at.
int wholeMultipleToFit(int layoutWidth, int layoutHeight, int availableWidth, int availableHeight);

// The fixed logical frame scaled into a window of any size, centred with
// bars (letterboxing).
Viewport letterbox(int windowWidth, int windowHeight, int frameWidth, int frameHeight);

// Window pixel (origin top-left, as SDL gives mouse positions) to engine
// points (origin bottom-left). False when the point is on a bar.
bool windowToPoints(const Viewport& vp, int windowHeight, float wx, float wy, float pointsWidth, float pointsHeight,
                    float& px, float& py);

}  // namespace platform
