/*
 * Each update while valid adds the increment and counts a frame; with size 3 from frame 0, the
 * third update still adds, then stops.
 */
#include "kit/Animation.h"

void Animation::startAnimation(int frameSize, int curFrame, float curValue, float incValue) {
  m_nFrameSize = frameSize;
  m_nCurFrame = curFrame;
  m_fCurValue = curValue;
  m_fIncValue = incValue;
  m_bValid = true;
}

void Animation::restartAnimation() {
  m_nCurFrame = 0;
  m_fCurValue = 0;
  m_bValid = true;
}

void Animation::updateFrame() {
  if (!m_bValid) return;
  ++m_nCurFrame;
  m_fCurValue += m_fIncValue;
  if (m_nCurFrame >= m_nFrameSize) m_bValid = false;
}
