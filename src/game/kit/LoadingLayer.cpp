#include "kit/LoadingLayer.h"

#include "engine/Scene.h"

std::shared_ptr<LoadingLayer> LoadingLayer::node() {
  auto layer = std::make_shared<LoadingLayer>();
  layer->scheduleUpdate();
  return layer;
}

std::shared_ptr<engine::Scene> LoadingLayer::scene() {
  auto scene = engine::Scene::create();
  scene->addChild(node());
  return scene;
}
