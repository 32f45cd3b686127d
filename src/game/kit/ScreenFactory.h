#pragma once
// How every screen is made, so no screen writes it again: node() is the
// engine's alloc + init (a screen whose init answers false is not made),
// scene() a plain scene holding that layer. A screen derives from
// ScreenFactory<Itself>; one with a private init befriends it, and one that
// forgets to is a build error rather than a screen that is never built.
#include <memory>
#include <type_traits>

#include "engine/Scene.h"

template <typename T>
class ScreenFactory {
 public:
  static std::shared_ptr<T> node() {
    static_assert(kCanInit || !declaresInit(), "a screen with a private init() must befriend ScreenFactory");
    auto layer = std::make_shared<T>();
    if constexpr (kCanInit) {
      if constexpr (std::is_same_v<decltype(layer->init()), bool>) {
        if (!layer->init()) return nullptr;
      } else {
        layer->init();
      }
    }
    return layer;
  }

  static std::shared_ptr<engine::Scene> scene() {
    auto scene = engine::Scene::create();
    if (auto layer = T::node()) scene->addChild(layer);
    return scene;
  }

 private:
  static constexpr bool kCanInit = requires(T & t) { t.init(); };
  // Finding init in T, reachable or not, makes the name ambiguous here.
  struct OtherInit {
    void init();
  };
  struct Both : T, OtherInit {};
  static constexpr bool declaresInit() {
    return !requires { &Both::init; };
  }
};
