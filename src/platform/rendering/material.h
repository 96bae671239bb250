#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rendering {

struct Shader {
  std::string name;
  // A pipeline draws an object only through a pass that it asks for by name.
  std::vector<std::string> passes;
};

// A shader and the values that it draws with.
struct Material {
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  std::shared_ptr<const Shader> shader;
  // Lower queues are drawn first.
  int renderQueue = kGeometryQueue;
  // The float properties that the material has.
  std::map<std::string, float, std::less<>> floats;
};

}  // namespace rendering
