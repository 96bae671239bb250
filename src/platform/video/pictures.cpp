#include "platform/video/pictures.h"

#include "platform/core/file.h"
#include "platform/net/web_request.h"
#include "platform/tasks/run_on_thread.h"

namespace video {
namespace {

auto RequiredDecoder() {
  if (!Pictures::decoder) throw core::NotSupportedError("This program has no picture decoder");
  return Pictures::decoder;
}

std::shared_ptr<ui::Texture> ToTexture(Frame frame) {
  return std::make_shared<ui::Texture>(frame.width, frame.height, std::move(frame.pixels));
}

}  // namespace

core::Delegate<Frame(core::ByteView)> Pictures::decoder;

std::shared_ptr<ui::Texture> Pictures::Read(const std::filesystem::path& file) {
  return ToTexture(RequiredDecoder()(core::ReadFile(file)));
}

tasks::Task<std::shared_ptr<ui::Texture>> Pictures::Download(std::string url) {
  net::WebRequest request(std::move(url));
  co_await request.Send();
  const tasks::Task<Frame> decoding = tasks::RunOnThread(
      [decode = RequiredDecoder(), bytes = request.data()] { return decode(bytes); });
  co_return ToTexture(co_await decoding);
}

}  // namespace video
