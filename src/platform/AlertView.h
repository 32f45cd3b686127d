#pragma once
// A modal alert: title, message, buttons (the cancel button first) and an
// optional plain text field. show() queues it with the AlertCenter; a button
// press dismisses it and tells the delegate the button's index, once.
// A delegate that may be gone before the answer comes is either cancelled
// (cancel()) or given an owner token: when the token has expired the
// delegate is not called.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AlertCenter.h"

namespace platform {

enum class AlertViewStyle { Default, PlainTextInput };

class AlertTextField {
 public:
  const std::string& text() const { return text_; }
  void setText(const std::string& t) { text_ = t; }
  // Typing: appends UTF-8 text; backspace removes the last whole character.
  void insertText(const std::string& t) { text_ += t; }
  void deleteBackward();

 private:
  std::string text_;
};

class AlertView : public std::enable_shared_from_this<AlertView> {
 public:
  using Delegate = std::function<void(AlertView& alert, int buttonIndex)>;

  // Empty titles are left out; the cancel button, when there is one, is index 0.
  static std::shared_ptr<AlertView> create(const std::string& title, const std::string& message,
                                           const std::string& cancelButtonTitle = "",
                                           const std::vector<std::string>& otherButtonTitles = {},
                                           Delegate delegate = nullptr);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m; }

  int addButtonWithTitle(const std::string& title);  // answers its index
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;  // empty when out of range
  const std::vector<std::string>& buttonTitles() const { return buttons_; }
  int cancelButtonIndex() const { return cancelIndex_; }  // -1 without one

  AlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(AlertViewStyle s) { style_ = s; }
  // The text field (index 0) of a plain-text-input alert; nullptr otherwise.
  AlertTextField* textFieldAtIndex(int index);

  void setDelegate(Delegate d) {
    delegate_ = std::move(d);
    hasOwner_ = false;
    owner_.reset();
  }
  // The delegate is called only while `owner` is alive.
  void setDelegate(Delegate d, std::weak_ptr<const void> owner) {
    delegate_ = std::move(d);
    owner_ = std::move(owner);
    hasOwner_ = true;
  }

  int tag = 0;

  void show();
  bool isVisible() const;                  // the front of the queue
  bool isShown() const { return shown_; }  // queued (visible or waiting)
  // Takes it off the screen (or the queue) without calling the delegate,
  // and forgets the delegate.
  void cancel();
  // As a press of that button (from code).
  void dismissWithClickedButtonIndex(int index);

 private:
  friend class AlertCenter;
  AlertView() = default;
  void answer(int index);

  std::string title_, message_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  AlertViewStyle style_ = AlertViewStyle::Default;
  AlertTextField field_;
  Delegate delegate_;
  std::weak_ptr<const void> owner_;
  bool hasOwner_ = false;
  bool shown_ = false;
};

}  // namespace platform
