/*
 * Sets a label's text, turns the aligned point into the label's centre and draws it there at once.
 */
#include "kit/CCUtils.h"

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/RenderDevice.h"
#include "platform/Device.h"

void CCUtils::drawFont(engine::Node* label, const std::string& str, float x, float y, int align) {
  if (!label) return;
  if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) ttf->setString(str);
  else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label)) bm->setString(str);
  else return;
  const float w = label->getContentSize().width;
  // With x = 100 and a width of 40, the centre comes out at 100 for align 1, 80 for align 2 and
  // 120 otherwise, before the pad step.
  const float left = align == 1 ? x - w / 2 : align == 2 ? x - w : x;
  engine::Vec2 centre{left + w / 2, 480 - y};
  if (platform::Device::current().isPad()) centre = {2 * centre.x + 32, 2 * centre.y + 64};
  label->setPosition(centre);
  label->visit(engine::renderDevice());
}
