/*
 * Creates the thumb from its two fixed images and forwards them with the callback to the menu item
 * base, leaving the base's third argument null.
 */
#include "kit/CCSliderThumb.h"

#include "engine/Sprite.h"

std::shared_ptr<CCSliderThumb> CCSliderThumb::create(Callback callback) {
  return std::make_shared<CCSliderThumb>(engine::Sprite::create(kNormalImage), engine::Sprite::create(kSelectedImage),
                                         std::move(callback));
}

CCSliderThumb::CCSliderThumb(engine::NodePtr normal, engine::NodePtr selected, Callback callback)
    : engine::MenuItemImage(std::move(normal), std::move(selected), nullptr, std::move(callback)) {}
