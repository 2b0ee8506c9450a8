// A system library opened the first time the game needs it instead of linked, so a start
// that never needs it never pays for loading it and what it pulls in. Its functions are bound
// by name; a library that is missing or lacks one gives a reason to log, not a crash. It stays
// open to the end. Depends on the operating system's loader only.
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

class RuntimeLibrary {
 public:
  /// Opens the first of `files` that loads. `what` names it for the reason, e.g.
  /// "the HTTP library libcurl".
  RuntimeLibrary(std::string what, std::initializer_list<const char*> files);

  /// Binds `fn` to the library's function `symbol`; a missing one turns ok() false.
  template <typename Fn>
  void bind(Fn*& fn, const char* symbol) {
    fn = reinterpret_cast<Fn*>(find(symbol));
  }
  /// Opened, and every function asked for so far is there.
  bool ok() const { return handle_ != nullptr && missing_.empty(); }
  /// Why it is not ok(): not found, or the first function it lacks.
  std::string why() const;

 private:
  void* find(const char* symbol);

  std::string what_;
  std::string openError_;
  std::string missing_;
  void* handle_ = nullptr;
};

}  // namespace engine
