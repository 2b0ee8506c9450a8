// A temporary assets folder that tests fill with the files they need.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "support/TempDir.h"

namespace test {

class AssetDir {
 public:
  /// Writes `content` to assets/<relative>, creating folders.
  void write(const std::string& relative, const std::string& content) const {
    const auto file = dir_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  const std::filesystem::path& path() const { return dir_.path(); }
  engine::EngineConfig config() const {
    engine::EngineConfig c;
    c.assetsRoot = dir_.path();
    return c;
  }

 private:
  TempDir dir_;
};

}  // namespace test
