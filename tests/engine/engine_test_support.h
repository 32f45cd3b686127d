#pragma once
// Shared pieces of the engine tests: a fresh director per test and nodes
// that record what happens to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "platform/Device.h"
#include "platform/Log.h"

namespace enginetest {

// Every test starts on a fresh director with the pad profile.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setLogQuiet(true);
    platform::clearLog();
    platform::Device::current().setProfile(platform::DeviceProfile::IPad);
    engine::Director::resetSharedDirector();
  }
  void TearDown() override {
    engine::Director::resetSharedDirector();
    platform::setLogQuiet(false);
  }

  static engine::Director& director() { return engine::Director::sharedDirector(); }
  // Outlives the scene, which exits in TearDown.
  std::vector<std::string> journal;
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) director().tick();
  }
};

// Writes "<name>:enter", "<name>:exit", "<name>:done" and "<name>:draw" to a
// shared journal.
class RecordingNode : public engine::Node {
 public:
  RecordingNode(std::string name, std::vector<std::string>* journal) : name_(std::move(name)), journal_(journal) {}
  static std::shared_ptr<RecordingNode> make(std::string name, std::vector<std::string>* journal) {
    return std::make_shared<RecordingNode>(std::move(name), journal);
  }
  void onEnter() override {
    journal_->push_back(name_ + ":enter");
    Node::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    journal_->push_back(name_ + ":done");
    Node::onEnterTransitionDidFinish();
  }
  void onExit() override {
    journal_->push_back(name_ + ":exit");
    Node::onExit();
  }
  void draw(engine::RenderDevice&) override { journal_->push_back(name_ + ":draw"); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<std::string>* journal_;
};

inline int countOf(const std::vector<std::string>& journal, const std::string& entry) {
  int n = 0;
  for (auto& e : journal) n += e == entry;
  return n;
}

}  // namespace enginetest
