#pragma once
// A frame counter that steps a value: each update adds the increment and
// counts a frame, and the animation stops once the count reaches its size.
class Animation {
 public:
  // startAnimation:curFrame:curValue:incValue:
  void startAnimation(int frameSize, int curFrame, float curValue, float incValue);
  void restartAnimation();  // frame 0, value 0, running
  void stopAnimation() { m_bValid = false; }
  bool isValid() const { return m_bValid; }
  void updateFrame();

  int getM_nFrameSize() const { return m_nFrameSize; }
  void setM_nFrameSize(int v) { m_nFrameSize = v; }
  int getM_nCurFrame() const { return m_nCurFrame; }
  void setM_nCurFrame(int v) { m_nCurFrame = v; }
  float getM_fCurValue() const { return m_fCurValue; }
  void setM_fCurValue(float v) { m_fCurValue = v; }
  float getM_fIncValue() const { return m_fIncValue; }
  void setM_fIncValue(float v) { m_fIncValue = v; }
  bool getM_bValid() const { return m_bValid; }
  void setM_bValid(bool v) { m_bValid = v; }

 private:
  int m_nFrameSize = 0;
  int m_nCurFrame = 0;
  float m_fCurValue = 0;
  float m_fIncValue = 0;
  bool m_bValid = false;
};
