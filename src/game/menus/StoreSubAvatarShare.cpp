// The avatar tab's name entry and the shared picture: the quimble as the
// preview shows it, with its name, drawn into a bitmap that the application
// delegate posts after signing in.
#include <cmath>

#include "engine/ContentScale.h"
#include "engine/LabelTTF.h"
#include "engine/TextRenderer.h"
#include "kit/AppSettings.h"
#include "kit/BitmapCanvas.h"
#include "kit/ResourceManager.h"
#include "menus/AvatarCatalogue.h"
#include "menus/MenuScreen.h"
#include "menus/StoreSubAvatarLayer.h"
#include "platform/AlertView.h"
#include "platform/Log.h"
#include "services/Analytics.h"
#include "shell/AppDelegate.h"

namespace {

// Decodes one UTF-8 character at `i`; false for a broken or overlong sequence.
bool nextCodePoint(const std::string& s, size_t& i, char32_t& cp, size_t& length) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = b(i);
  if (lead < 0x80) {
    cp = lead;
    length = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    cp = lead & 0x1F;
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    cp = lead & 0x0F;
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    cp = lead & 0x07;
    length = 4;
  } else {
    return false;
  }
  if (i + length > s.size()) return false;
  for (size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= least[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

bool isControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

size_t codePointCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string StoreSubAvatarLayer::cleanName(const std::string& raw) {
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    char32_t cp = 0;
    size_t length = 1;
    if (!nextCodePoint(raw, i, cp, length)) {
      ++i;  // a stray byte: skip it and look for the next character
      continue;
    }
    if (!isControl(cp)) out.append(raw, i, length);
    i += length;
  }
  return out;
}

// --- the name ---

void StoreSubAvatarLayer::makeNameAlert() {
  m_pEnterNameAlert = platform::AlertView::create("", "Enter Quimble's Name\n\n\n\n", "Cancel", {"OK"});
  m_pEnterNameAlert->setAlertViewStyle(platform::AlertViewStyle::PlainTextInput);
  m_pEnterNameAlert->tag = kNameAlertTag;
  // The answer reaches the tab only while it exists.
  m_pEnterNameAlert->setDelegate([this](platform::AlertView& alert, int index) { alertView(alert, index); },
                                 weak_from_this());
  m_pNameText = m_pEnterNameAlert->textFieldAtIndex(0);
}

void StoreSubAvatarLayer::actionChange(engine::MenuItem*) { dispNameAlertView(); }

void StoreSubAvatarLayer::dispNameAlertView() {
  if (m_pEnterNameAlert) m_pEnterNameAlert->show();
}

void StoreSubAvatarLayer::alertView(platform::AlertView& alert, int buttonIndex) {
  if (buttonIndex != 1 || alert.tag != kNameAlertTag || !m_pNameText) return;
  const std::string typed = m_pNameText->text();
  const std::string name = cleanName(typed);
  if (name != typed) platform::logWarning("avatar tab: the name had control characters; keeping \"" + name + "\"");
  services::Analytics::shared().logEvent("ChoseNameForQuimble");
  AppSettings::setQvName(name);
  showName(name);
}

void StoreSubAvatarLayer::showName(const std::string& name) {
  if (!nameLabel) return;
  nameLabel->setString(name);
  nameLabel->setScale(1);
  if (!sprTxtPlayer) return;
  // Centred on its place, so it may take twice the room between its centre
  // and the check mark on its right.
  const float margin = MenuScreen::pickValue(4, 8);
  const float room = 2 * (sprTxtPlayer->getPosition().x - sprTxtPlayer->getContentSize().width / 2 - margin -
                          nameLabel->getPosition().x);
  const float width = nameLabel->getContentSize().width;
  if (width > room && room > 0) nameLabel->setScale(room / width);
}

// --- the picture ---

void StoreSubAvatarLayer::initContext() {
  m_fHighResolution = false;
  if (MenuScreen::isPad()) {
    m_nSavedWidth = m_nSavedHeight = 439;
  } else {
    m_nSavedWidth = m_nSavedHeight = 188;
    m_fHighResolution = engine::contentScaleFactor() == 2.0f;
  }
  const int scale = m_fHighResolution ? 2 : 1;
  m_contextRect = engine::Rect{{0, 0}, {float(m_nSavedWidth * scale), float(m_nSavedHeight * scale)}};
  context = std::make_unique<BitmapCanvas>(m_nSavedWidth * scale, m_nSavedHeight * scale);
}

void StoreSubAvatarLayer::drawImage(const std::string& imageFile, float x, float y, float width, float height) {
  if (!context) return;
  const float k = m_fHighResolution ? 2.0f : 1.0f;
  context->drawImage(imageFile, engine::Rect{{x * k, y * k}, {width * k, height * k}});
}

void StoreSubAvatarLayer::makeQuimbleCharacter() {
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  if (!context || !context->valid()) {
    // An old picture must not be posted in place of this one.
    platform::logError("avatar tab: no bitmap for the quimble's picture");
    if (app) app->chaImg.clear();
    return;
  }
  context->clear();
  const bool pad = MenuScreen::isPad();
  const std::string suffix = pad ? "-iPad" : m_fHighResolution ? "-hd" : "";
  ResourceManager& rm = ResourceManager::sharedResourceManager();

  struct Piece {
    int category;
    bool worn;
    int item;
  };
  const Piece pieces[] = {
      {kCharacter, true, currentPlayer},
      {kGlasses, AppSettings::getUseAvatarGlassCategory(), currentGlassItem},
      {kSuit, AppSettings::getUseAvatarSuitCategory(), currentSuitItem},
      {kHat, AppSettings::getUseAvatarHatCategory(), currentHatItem},
      {kFlag, AppSettings::getUseAvatarFlagCategory(), currentFlagItem},
  };
  for (const Piece& p : pieces) {
    if (!p.worn) continue;
    const std::string file = AvatarCatalogue::pictureImage(p.category, p.item, suffix);
    int w = 0, h = 0;
    if (!BitmapCanvas::imageSize(file, w, h)) continue;
    if (m_fHighResolution) {
      w /= 2;
      h /= 2;
    }
    const int row = AvatarCatalogue::entry(p.category).row;
    const engine::Vec2 at = pad ? rm.returnHDItemPosition(row, p.item) : rm.returnItemPosition(row, p.item);
    // The piece's centre on the screen, moved into the box's own corner.
    const float x = std::trunc(at.x - m_nSaveOffX - w * 0.5f);
    const float y = std::trunc(at.y - (m_nSaveOffY - m_nSavedHeight) - h * 0.5f);
    drawImage(file, x, y, float(w), float(h));
  }

  // The name is drawn as its characters, not as its UTF-8 bytes read one by
  // one as Mac Roman (which garbles every accent), so centring counts characters.
  // The name is kept whole, however long: one too wide for the picture from
  // that start is drawn smaller, centred by its measured width.
  const std::string name = cleanName(AppSettings::getQvName());
  float size = pad ? 34 : m_fHighResolution ? 30 : 15;
  const int advance = pad ? 24 : m_fHighResolution ? 20 : 10;
  const float baseline = pad ? 35 : m_fHighResolution ? 30 : 15;
  const int n = static_cast<int>(codePointCount(name));
  const float pictureW = m_contextRect.size.width, margin = float(advance) / 2;
  float x = static_cast<int>(pictureW) * 0.5f - float((n / 2) * advance);
  float textW = engine::measureText(name, "Sphericals", size).width;
  if (x < margin || x + textW > pictureW - margin) {
    if (textW > pictureW - 2 * margin) {
      size *= (pictureW - 2 * margin) / textW;
      textW = engine::measureText(name, "Sphericals", size).width;
    }
    x = (pictureW - textW) / 2;
  }
  context->drawText(name, "Sphericals", size, {x, baseline}, engine::Color4B{0, 0, 0, 255});

  if (!app) {
    platform::logError("avatar tab: no application delegate to take the quimble's picture");
    return;
  }
  app->chaImg = context->pngData();
}

void StoreSubAvatarLayer::actionFB(engine::MenuItem*) {
  services::Analytics::shared().logEvent("Show quimble to friends pressed");
  AppDelegate* app = AppDelegate::sharedAppDelegate();
  if (!app) {
    platform::logError("avatar tab: no application delegate to share the quimble with");
    return;
  }
  app->m_fImagePost = true;
  makeQuimbleCharacter();
  if (app->chaImg.empty()) {
    // Nothing to post: do not leave a post of an empty picture pending.
    platform::logError("avatar tab: the quimble's picture could not be made; nothing is shared");
    app->m_fImagePost = false;
    return;
  }
  app->login();
}
