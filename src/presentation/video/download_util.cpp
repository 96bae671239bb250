#include "presentation/video/download_util.h"

#include <exception>
#include <optional>

#include "platform/codec/digest.h"
#include "platform/core/file.h"
#include "platform/core/text.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/net/web_request.h"
#include "platform/tasks/run_on_thread.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutSeconds = 60;

std::string WithSlashes(std::string_view text) { return core::ReplaceAll(text, "\\", "/"); }

// The check follows links, so that no name leads to the data folder or one above it; the folder
// that is replaced is the one named, which beneath the data folder is reached through no link.
fs::path ReplaceableFolderOf(const fs::path& target) {
  if (target.has_parent_path() && target.has_filename()) {
    const fs::path named = (fs::absolute(target.parent_path()) / "").lexically_normal();
    const fs::path folder = (fs::weakly_canonical(named) / "").parent_path();
    const fs::path data = fs::weakly_canonical(engine::Application::info().persistentDataPath);
    if (*data.lexically_relative(folder).begin() == "..") return named.parent_path();
  }
  throw core::ArgumentError("The folder of " + target.string() + " must not be replaced");
}

// The new folder while it is being filled, beside the old one. One thread at a time.
class Draft {
 public:
  explicit Draft(const fs::path& target)
      : _folder(ReplaceableFolderOf(target)),
        _draft(_folder.string() + ".download"),
        _name(target.filename()) {}
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;
  ~Draft() {
    try {
      core::Remove(_draft);
    } catch (const core::IoError&) {  // NOLINT(bugprone-empty-catch): the next download's.
    }
  }

  void Write(core::ByteView bytes) {
    try {
      Open().Write(bytes);
      _hasher.Add(bytes);
    } catch (...) {
      _writeError = std::current_exception();
      throw;
    }
  }

  void RethrowWriteError() const {
    if (_writeError) std::rethrow_exception(_writeError);
  }

  void Install() {
    Open().Sync();
    _file->Close();
    core::ReplaceFile(_draft / "md5.txt", core::AsBytes(_hasher.Finish()));
    // Moved away in one step: half a folder could be a checksum without its video.
    const fs::path old = _folder.string() + ".old";
    Clear(old);
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(_folder, ignored))) core::Rename(_folder, old);
    core::Rename(_draft, _folder);
    core::SyncFolder(_folder.parent_path());
    Clear(old);
  }

 private:
  // Created afresh in a folder made afresh, so that no name that was there before is written.
  core::File& Open() {
    if (_file) return *_file;
    core::RemoveAbandonedDrafts(asideStem());
    Clear(_draft);
    core::CreateFolders(_draft);
    return _file.emplace(_draft / _name, core::File::Mode::CreateAfresh);
  }

  // A folder that holds what cannot be deleted, such as a read-only folder, is set aside, and
  // deleted at a later download where it can be.
  void Clear(const fs::path& folder) const { core::RemoveOrSetAside(folder, asideStem()); }
  [[nodiscard]] fs::path asideStem() const { return _folder.string() + ".tmp"; }

  fs::path _folder;
  fs::path _draft;
  fs::path _name;
  std::optional<core::File> _file;
  codec::Hasher _hasher{codec::Hasher::Algorithm::Md5};
  std::exception_ptr _writeError;
};

}  // namespace

tasks::Task<bool> DownloadUtil::Download(std::string originUrl, std::string targetUrl) {
  const auto draft = std::make_shared<Draft>(WithSlashes(targetUrl));
  net::WebRequest request(WithSlashes(originUrl));
  request.downloadHandler = {draft, &Draft::Write};
  request.timeout = kTimeoutSeconds;
  try {
    co_await request.Send();
  } catch (const net::WebRequestError&) {
    draft->RethrowWriteError();
    engine::Console::Log("下载失败: " + request.error());
    co_return false;
  }
  const auto install = tasks::RunOnThread([draft] { draft->Install(); });
  co_await install;
  co_return true;
}

tasks::Task<std::string> DownloadUtil::FetchWebText(std::string url) {
  net::WebRequest request(WithSlashes(url));
  try {
    co_await request.Send();
  } catch (const net::WebRequestError&) {
    co_return "";
  }
  co_return request.text();
}
