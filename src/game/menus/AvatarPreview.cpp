/*
 * Keeps the sprites of the avatar preview in step with the tab's items on show, and paints the
 * same stack into a bitmap that is returned as PNG. The sprite pointers, item numbers, bitmap and
 * its sizes all live in the tab; this class holds just a reference to it. A piece is rebuilt from
 * the item on show, so that item must be set before rebuild runs. For the picture, initPicture has
 * to come before drawPicture, which paints the pieces from the bottom up and then writes the
 * cleaned name over them.
 */
#include "menus/AvatarPreview.h"

#include <cmath>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/ContentScale.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "kit/AppSettings.h"
#include "kit/BitmapCanvas.h"
#include "kit/ResourceManager.h"
#include "menus/AvatarCatalogue.h"
#include "menus/MenuScreen.h"
#include "menus/StoreSubAvatarLayer.h"
#include "platform/Log.h"

using Tab = StoreSubAvatarLayer;

namespace {

// Decodes one UTF-8 character at `i`; false for a broken or overlong sequence.
bool nextCodePoint(const std::string& s, size_t& i, char32_t& cp, size_t& length) {
  // The caller must pass i below the size. For the bytes C3 A9 the lead gives 3, and 3 * 64 + 0x29
  // makes 0xE9, an e with an acute accent. On false, cp and length may already be changed and must
  // not be used.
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
  // Catches a character cut off by the end of the string before its missing bytes are read.
  if (i + length > s.size()) return false;
  for (size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // The smallest value that needs each length, indexed by length. E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong; surrogate halves are refused as well.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= least[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Covers both control ranges with DEL, and the Unicode line and paragraph separators.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

// Counts the bytes that are not continuation bytes, which equals the number of characters only for
// valid UTF-8 such as cleanName returns.
size_t codePointCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace
namespace {
constexpr float kSlideSeconds = 0.1f;
}  // namespace

std::string AvatarPreview::cleanName(const std::string& raw) {
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    char32_t cp = 0;
    size_t length = 1;
    // After a failure just one byte is skipped, not length, so a good character behind a broken
    // lead survives: C3 41 loses C3 and keeps the A.
    if (!nextCodePoint(raw, i, cp, length)) {
      ++i;  // a stray byte: skip it and look for the next character
      continue;
    }
    if (!isControl(cp)) out.append(raw, i, length);
    i += length;
  }
  return out;
}

// --- pieces ---

void AvatarPreview::rebuild(int category) {
  // A reference to the tab's own pointer: clearing and setting it here changes what the tab and
  // place see.
  engine::Sprite*& slot = tab_.piece(category);
  if (slot) tab_.removeChild(slot, true);
  slot = nullptr;
  const AvatarCatalogue::Entry& e = AvatarCatalogue::entry(category);
  // Also a reference, so an item reset to 0 is corrected in the tab too and not just for this
  // sprite.
  int& item = tab_.itemOnShow(category);
  if (item < 0 || item >= e.count) {
    platform::logError("avatar tab: item " + std::to_string(item) + " of " + e.name + " is out of range; showing 0");
    item = 0;
  }
  auto sprite = engine::Sprite::create(AvatarCatalogue::pieceImage(category, item, MenuScreen::isPad()));
  // The slot must be filled before place, which finds the sprite through it.
  slot = sprite.get();
  place(category);
  tab_.addChild(sprite, e.previewZ);
}

void AvatarPreview::place(int category) {
  engine::Sprite* slot = tab_.piece(category);
  if (!slot) return;
  const int row = AvatarCatalogue::entry(category).row;
  ResourceManager& rm = ResourceManager::sharedResourceManager();
  const int item = tab_.itemOnShow(category);
  slot->setPosition(MenuScreen::isPad() ? rm.returnHDItemPosition(row, item) : rm.returnItemPosition(row, item));
}

void AvatarPreview::showWorn() {
  // The character is left out, since it has no switched-off state. A hidden accessory keeps its
  // item on show unchanged.
  for (int category : {Tab::kFlag, Tab::kGlasses, Tab::kHat, Tab::kSuit}) {
    if (AvatarCatalogue::categoryWorn(category)) {
      Tab::setShown(tab_.piece(category), true);
      // Has to precede rebuild, which picks the picture by the item on show.
      tab_.itemOnShow(category) = AvatarCatalogue::wornItem(category);
      rebuild(category);
    } else {
      Tab::setShown(tab_.piece(category), false);
    }
  }
}

void AvatarPreview::slideOut(int category) {
  using namespace engine;
  const AvatarCatalogue::Entry& e = AvatarCatalogue::entry(category);
  const int item = tab_.itemOnShow(category);
  ResourceManager& rm = ResourceManager::sharedResourceManager();
  const int y = MenuScreen::isPad() ? rm.returnEquipHDY(e.row, item) : rm.returnEquipY(e.row, item);
  // The old item slides out to the left edge; the swap at its end shows the new one.
  if (Sprite* old = tab_.piece(category)) {
    // The callback holds the tab's address and not this object, so the tab must outlive the
    // running action.
    Tab* tab = &tab_;
    old->runAction(Sequence::create({EaseBackInOut::create(MoveTo::create(kSlideSeconds, Vec2{0, float(y)})),
                                     CallFuncN::create([tab](Node* sender) { tab->changePreviewSprite(sender); })}));
  } else {
    // Without a sprite there is nothing to slide, so the swap happens at once.
    tab_.changePreviewSprite(nullptr);
  }
}

void AvatarPreview::forget() {
  for (int c = 0; c < Tab::kCategoryCount; ++c) Tab::setShown(tab_.piece(c), false);
  Tab::setShown(tab_.sprTxtPlayer, false);
  // The pieces and the check mark leave the tree: forget them so nothing
  // reaches a freed sprite afterwards.
  ResourceManager& rm = ResourceManager::sharedResourceManager();
  // The pointer is cleared only after removeSprite has used it.
  for (int c = 0; c < Tab::kCategoryCount; ++c) {
    rm.removeSprite(tab_.piece(c));
    tab_.piece(c) = nullptr;
  }
  rm.removeSprite(tab_.sprTxtPlayer);
  tab_.sprTxtPlayer = nullptr;
}

// --- the picture ---

void AvatarPreview::initPicture() {
  tab_.m_fHighResolution = false;
  if (MenuScreen::isPad()) {
    tab_.m_nSavedWidth = tab_.m_nSavedHeight = 439;
  } else {
    tab_.m_nSavedWidth = tab_.m_nSavedHeight = 188;
    // The saved sizes stay in points; only the bitmap and m_contextRect are in pixels. A phone at
    // scale 2 keeps 188 and gets a 376 by 376 bitmap.
    tab_.m_fHighResolution = engine::contentScaleFactor() == 2.0f;
  }
  const int scale = tab_.m_fHighResolution ? 2 : 1;
  const int w = tab_.m_nSavedWidth * scale, h = tab_.m_nSavedHeight * scale;
  tab_.m_contextRect = engine::Rect{{0, 0}, {float(w), float(h)}};
  tab_.context = std::make_unique<BitmapCanvas>(w, h);
}

void AvatarPreview::drawImage(const std::string& imageFile, float x, float y, float width, float height) {
  if (!tab_.context) return;
  const float k = tab_.m_fHighResolution ? 2.0f : 1.0f;
  tab_.context->drawImage(imageFile, engine::Rect{{x * k, y * k}, {width * k, height * k}});
}

std::vector<uint8_t> AvatarPreview::drawPicture() {
  BitmapCanvas* context = tab_.context.get();
  if (!context || !context->valid()) {
    platform::logError("avatar tab: no bitmap for the quimble's picture");
    return {};
  }
  // The bitmap is kept between calls, so the previous picture has to go first.
  context->clear();
  const bool pad = MenuScreen::isPad();
  const bool hi = tab_.m_fHighResolution;
  const std::string suffix = pad ? "-iPad" : hi ? "-hd" : "";
  ResourceManager& rm = ResourceManager::sharedResourceManager();

  struct Piece {
    int category;
    bool worn;
    int item;
  };
  // Painting order, bottom first, and the same as the previewZ values 0 to 4. Whether a piece is
  // worn comes from the settings, but which item is drawn comes from the tab.
  const Piece pieces[] = {
      {Tab::kCharacter, true, tab_.currentPlayer},
      {Tab::kGlasses, AppSettings::getUseAvatarGlassCategory(), tab_.currentGlassItem},
      {Tab::kSuit, AppSettings::getUseAvatarSuitCategory(), tab_.currentSuitItem},
      {Tab::kHat, AppSettings::getUseAvatarHatCategory(), tab_.currentHatItem},
      {Tab::kFlag, AppSettings::getUseAvatarFlagCategory(), tab_.currentFlagItem},
  };
  for (const Piece& p : pieces) {
    if (!p.worn) continue;
    const std::string file = AvatarCatalogue::pictureImage(p.category, p.item, suffix);
    int w = 0, h = 0;
    // A piece whose image size cannot be read is left out, and the rest of the picture is still
    // drawn.
    if (!BitmapCanvas::imageSize(file, w, h)) continue;
    // Back to points, because drawImage doubles position and size again for the large bitmap.
    if (hi) {
      w /= 2;
      h /= 2;
    }
    const int row = AvatarCatalogue::entry(p.category).row;
    const engine::Vec2 at = pad ? rm.returnHDItemPosition(row, p.item) : rm.returnItemPosition(row, p.item);
    // The piece's centre on the screen, moved into the box's own corner.
    const float x = std::trunc(at.x - tab_.m_nSaveOffX - w * 0.5f);
    // The saved height is taken off m_nSaveOffY to get the box's origin. With 300 and a height of
    // 188 it is 112, so a piece 100 high centred at 206 starts at 44.
    const float y = std::trunc(at.y - (tab_.m_nSaveOffY - tab_.m_nSavedHeight) - h * 0.5f);
    drawImage(file, x, y, float(w), float(h));
  }

  // The name is drawn as its characters, not as its UTF-8 bytes read one by
  // one as Mac Roman (which garbles every accent), so centring counts characters.
  // The name is kept whole, however long: one too wide for the picture from
  // that start is drawn smaller, centred by its measured width.
  const std::string name = cleanName(AppSettings::getQvName());
  // Text goes straight to the canvas without the scaling of drawImage, so the large phone bitmap
  // needs its own doubled numbers.
  float size = pad ? 34 : hi ? 30 : 15;
  const int advance = pad ? 24 : hi ? 20 : 10;
  const float baseline = pad ? 35 : hi ? 30 : 15;
  const int n = static_cast<int>(codePointCount(name));
  const float pictureW = tab_.m_contextRect.size.width, margin = float(advance) / 2;
  // Starts half the characters, rounded down, left of the middle: 5 characters on a 188 wide
  // picture start at 94 - 20 = 74.
  float x = static_cast<int>(pictureW) * 0.5f - float((n / 2) * advance);
  float textW = engine::measureText(name, "Sphericals", size).width;
  // The fixed advance is only an estimate, so the measured width decides. On a 188 wide picture
  // with margin 5, a text of 160 starting at 34 would end at 194; it is centred at 14 instead. A
  // text of 356 exceeds the room of 178 and has its size halved, then is measured again because
  // glyph widths need not shrink exactly in step.
  if (x < margin || x + textW > pictureW - margin) {
    if (textW > pictureW - 2 * margin) {
      size *= (pictureW - 2 * margin) / textW;
      textW = engine::measureText(name, "Sphericals", size).width;
    }
    x = (pictureW - textW) / 2;
  }
  context->drawText(name, "Sphericals", size, {x, baseline}, engine::Color4B{0, 0, 0, 255});
  return context->pngData();
}
