#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/delegate.h"
#include "platform/tasks/task.h"
#include "platform/ui/texture.h"
#include "platform/video/frame.h"

namespace video {

// Makes textures from picture files. Main thread only.
//
// What is no picture throws FormatError; without a decoder, everything throws NotSupportedError.
class Pictures {
 public:
  // Set by the embedding program. It is called on other threads too.
  static core::Delegate<Frame(core::ByteView)> decoder;

  // Blocks: for the pictures that a scene needs in its first frame.
  [[nodiscard]] static std::shared_ptr<ui::Texture> Read(const std::filesystem::path& file);

  // Fetches the address by web request, and decodes it off the main thread.
  static tasks::Task<std::shared_ptr<ui::Texture>> Download(std::string url);
};

}  // namespace video
