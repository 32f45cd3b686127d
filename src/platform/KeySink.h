#pragma once
// Where the application loop sends keys: named keys ("escape", "return",
// "backspace", "tab", "left", "right", "up", "down") and typed text (UTF-8),
// which an alert's text field takes.
#include <string>

namespace platform {

class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void keyPressed(const std::string& name) = 0;
  virtual void textInput(const std::string& text) = 0;
};

}  // namespace platform
