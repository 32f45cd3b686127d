#pragma once
// The one instance of a service kind: a local stand-in made on first use,
// replaceable by tests (nullptr: a fresh local one next time).
#include <memory>

namespace services {

template <typename Interface, typename Local>
class ServiceSlot {
 public:
  static Interface& get() {
    auto& s = instance();
    if (!s) s = std::make_shared<Local>();
    return *s;
  }
  static void set(std::shared_ptr<Interface> service) { instance() = std::move(service); }

 private:
  static std::shared_ptr<Interface>& instance() {
    static std::shared_ptr<Interface> s;
    return s;
  }
};

}  // namespace services
