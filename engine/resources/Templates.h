// Window templates ("Prefabs/reward") instantiated by resource path into node trees.
#pragma once

namespace engine {
class Engine;

class Templates {
 public:
  explicit Templates(Engine& engine) : engine_(engine) {}

 private:
  Engine& engine_;
};

}  // namespace engine
