/*
 * Wraps the dynamic loader behind a single handle that the lookups go through, with the reasons
 * for failures gathered as text.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::~SharedLibrary() = default;

void SharedLibrary::close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  name_.clear();
}

bool SharedLibrary::open(const std::vector<std::string>& names) {
  error_.clear();
  for (const auto& n : names) {
    // RTLD_NOW resolves the functions a library needs at load, so one that lacks them fails here
    // and the next name gets its turn.
    if (void* h = dlopen(n.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      handle_ = h;
      name_ = n;
      return true;
    }
    const char* why = dlerror();
    error_ += (error_.empty() ? "" : "; ") + std::string(why ? why : n + ": cannot be loaded");
  }
  if (names.empty()) error_ = "no library named";
  return false;
}

void* SharedLibrary::find(const char* symbol) {
  if (!handle_) return nullptr;
  dlerror();
  void* p = dlsym(handle_, symbol);
  if (!p) error_ = name_ + " has no " + symbol;
  return p;
}

}  // namespace platform
