#pragma once
// A system library opened at run time. What only some runs need (the film's
// decoder, the secure store, HTTP) is not linked into the program, so that
// start-up neither loads it nor its many dependencies; the first use opens it.
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();  // the library stays loaded: pointers taken from it may still be held
  // Unloads the library (as far as nothing else holds it) for an owner that
  // has dropped every pointer it took from it; open() may load it again.
  void close();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the first of `names` (sonames, as the dynamic loader looks them up)
  // that loads; false, with error() saying why, when none does.
  bool open(const std::vector<std::string>& names);
  bool isOpen() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  const std::string& name() const { return name_; }

  // Looks `symbol` up in the library and what it depends on; false (and
  // error() names the symbol) when it is missing.
  void* find(const char* symbol);
  template <class F>
  bool bind(F*& out, const char* symbol) {
    out = reinterpret_cast<F*>(find(symbol));
    return out != nullptr;
  }

 private:
  void* handle_ = nullptr;
  std::string name_;
  std::string error_;
};

// A library's first use, done once for the process: `load(error)` opens and
// binds what it needs and answers whether that worked, setting `error` when
// not; every call after the first answers the same, with the same reason.
class LoadOnce {
 public:
  template <class F>
  bool operator()(std::string& why, F&& load) {
    std::call_once(once_, [&] { loaded_ = load(error_); });
    why = error_;
    return loaded_;
  }

 private:
  std::once_flag once_;
  bool loaded_ = false;
  std::string error_;
};

}  // namespace platform
