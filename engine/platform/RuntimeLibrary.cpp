/*
 * Tries the candidate file names in order, keeps the first handle that opens and looks functions
 * up through it, holding failures as text for why().
 */
#include "engine/platform/RuntimeLibrary.h"

#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <dlfcn.h>
#define TARNVALE_HAS_DLOPEN 1
#endif

namespace engine {

RuntimeLibrary::RuntimeLibrary(std::string what, std::initializer_list<const char*> files) : what_(std::move(what)) {
#if defined(TARNVALE_HAS_DLOPEN)
  for (const char* file : files)
    if ((handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL)) != nullptr) return;
  // dlerror() describes the latest failure, so with several files the reason is about the last one
  // tried.
  const char* e = dlerror();
  openError_ = e ? e : "not found";
#else
  (void)files;
  openError_ = "this system loads no library at run time";
#endif
}

void* RuntimeLibrary::find(const char* symbol) {
  void* found = nullptr;
#if defined(TARNVALE_HAS_DLOPEN)
  if (handle_) found = dlsym(handle_, symbol);
#endif
  // Later misses do not replace the first name.
  if (!found && handle_ && missing_.empty()) missing_ = symbol;
  return found;
}

std::string RuntimeLibrary::why() const {
  if (!handle_) return what_ + " cannot be loaded: " + openError_;
  if (!missing_.empty()) return what_ + " lacks " + missing_ + ", which the game needs";
  return {};
}

}  // namespace engine
