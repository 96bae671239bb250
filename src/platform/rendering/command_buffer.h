#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/renderer.h"

namespace rendering {

struct SetUpCamera {
  engine::Ref<Camera> camera;
};

struct ClearTarget {
  bool clearsDepth = false;
  bool clearsColor = false;
  core::Color color{0};
};

struct DrawRenderer {
  engine::Ref<Renderer> renderer;
  // An index into the passes of its material's shader.
  int pass = 0;
};

struct DrawSky {
  engine::Ref<Camera> camera;
};

using Command = std::variant<SetUpCamera, ClearTarget, DrawRenderer, DrawSky>;

// Commands that are recorded now and handed to a RenderContext later.
class CommandBuffer {
 public:
  explicit CommandBuffer(std::string name) : _name(std::move(name)) {}

  [[nodiscard]] const std::string& name() const { return _name; }
  [[nodiscard]] const std::vector<Command>& commands() const { return _commands; }

  void ClearRenderTarget(bool clearDepth, bool clearColor, core::Color color) {
    _commands.emplace_back(ClearTarget{clearDepth, clearColor, color});
  }

  // Forgets what was recorded.
  void Clear() { _commands.clear(); }

 private:
  std::string _name;
  std::vector<Command> _commands;
};

}  // namespace rendering
