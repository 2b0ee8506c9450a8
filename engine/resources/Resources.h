// Assets by resource path under assets/: text assets ("Maps/map37", "taskConfig"),
// sprites and sound clips. A missing resource is logged once and yields an empty result.
#pragma once

#include <filesystem>

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace engine
