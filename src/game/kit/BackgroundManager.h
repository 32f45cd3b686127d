#pragma once
// Draws the title picture and, over it, a half-transparent dark blue square
// of 512 x 512 points from the origin. One shared instance.
class ResourceManager;

class BackgroundManager {
 public:
  static BackgroundManager& sharedBackgroundManager();
  static void releaseBackgroundManager();

  BackgroundManager();
  void draw();
  // Leaves blending on with source-alpha blending set.
  void drawMaskColor();

 private:
  ResourceManager* resManager;
};
