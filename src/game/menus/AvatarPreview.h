#pragma once
// The avatar tab's preview: the quimble's five pieces in the box (body,
// glasses, suit, hat, flag, from the bottom), the slide when an arrow steps
// to another item, and the same stack drawn into a bitmap for sharing. It
// works on the tab's own piece fields and items on show, which the store
// frame and the tests read by name.
#include <cstdint>
#include <string>
#include <vector>

class StoreSubAvatarLayer;

class AvatarPreview {
 public:
  explicit AvatarPreview(StoreSubAvatarLayer& tab) : tab_(tab) {}

  // Removes the category's piece and makes it again for the item on show
  // (an item out of range is logged and shown as item 0).
  void rebuild(int category);
  // Puts the category's piece where the piece tables say.
  void place(int category);
  // Shows the worn accessories on their worn items; hides the others.
  void showWorn();
  // The open category's piece slides out; the swap at its end shows the new item.
  void slideOut(int category);
  // Hides every piece and the check mark and lets go of them.
  void forget();

  // --- the composite picture ---
  // Sizes the bitmap for the device (twice as large on a retina phone).
  void initPicture();
  // The image file over (x, y, w, h) in points of the picture.
  void drawImage(const std::string& imageFile, float x, float y, float width, float height);
  // The worn pieces and the stored name as PNG; empty when there is no bitmap.
  std::vector<uint8_t> drawPicture();

  // The name as it is kept: whole, with only control characters and broken
  // UTF-8 dropped.
  static std::string cleanName(const std::string& raw);

 private:
  StoreSubAvatarLayer& tab_;
};
