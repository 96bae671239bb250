/*
 * Copies, writes and deletes files and folders for GameUtil. The editor copy walks a folder tree
 * inside one call, while the routine works through a parsed list, fetching each file by a web
 * request and passing its bytes to CreateFile. Both use LiesIn to judge their paths. ThrowIfFailed
 * turns error codes into IoError; the routine catches failed writes through Succeeds and reports
 * them in its operation.
 */
#include <algorithm>
#include <filesystem>

#include "foundation/game_util/game_util.h"
#include "foundation/state/resource_path.h"
#include "platform/core/file.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/net/web_request.h"
#include "platform/tasks/waits.h"

namespace fs = std::filesystem;
using engine::Console;

namespace {

struct ListedFile {
  std::string source;
  std::string target;
};

void ThrowIfFailed(const std::error_code& error, std::string_view action, const fs::path& path) {
  if (error)
    throw core::IoError(core::Format("Cannot {0} {1}: {2}", action, path, error.message()));
}

bool IsFolder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

bool IsLink(const fs::path& path) {
  std::error_code ignored;
  return fs::is_symlink(path, ignored);
}

// In the order of their names.
std::vector<fs::path> EntriesOf(const fs::path& folder) {
  // An error ends the loop and is thrown after it, so a partly read list is never returned. The
  // list is complete before a caller changes the folder.
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error); !error && entry != end(entry);
       entry.increment(error)) {
    entries.push_back(entry->path());
  }
  ThrowIfFailed(error, "list", folder);
  std::ranges::sort(entries);
  return entries;
}

// By their names alone. A folder lies in itself.
bool LiesIn(const fs::path& path, const fs::path& folder) {
  // Seen from /a/b, the path /a/b/c gives c and lies inside, while /a/x gives ../x and does not.
  // The result is empty when one path is absolute and the other relative.
  const fs::path way = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !way.empty() && *way.begin() != "..";
}

fs::path Resolved(const fs::path& path) {
  std::error_code error;
  // The path need not exist yet: links are followed in the part that does, and the rest is
  // appended by name.
  fs::path resolved = fs::weakly_canonical(fs::current_path() / path, error);
  ThrowIfFailed(error, "resolve", path);
  return resolved;
}

std::string WithSlashes(std::string_view path) { return core::ReplaceAll(path, "\\", "/"); }

int CopyFolder(const fs::path& source, const fs::path& target) {
  // Tested before the target is created, since a target inside its own source would be listed and
  // copied again. Resolving both paths reveals a target that gets there through a link.
  if (LiesIn(Resolved(target), Resolved(source))) {
    throw core::ArgumentError(core::Format("Cannot copy {0} into itself, to {1}", source, target));
  }
  core::CreateFolders(target);
  const std::vector<fs::path> entries = EntriesOf(source);
  int count = 0;
  for (const fs::path& entry : entries) {
    if (IsFolder(entry)) count += CopyFolder(entry, target / entry.filename());
  }
  for (const fs::path& entry : entries) {
    const auto contains = [&](const char* text) {
      return entry.native().find(text) != std::string::npos;
    };
    // The whole path is tested, so files in a folder named x.meta are skipped too, though the
    // folder itself is created.
    if (IsFolder(entry) || contains(".meta") || contains(".manifest")) continue;
    std::error_code error;
    fs::copy_file(entry, target / entry.filename(), fs::copy_options::overwrite_existing, error);
    ThrowIfFailed(error, "copy", entry);
    ++count;
  }
  return count;
}

// Deletes files and links at every depth but leaves the folders. A link to a folder is removed as
// an entry, since entering it would delete files outside the tree.
void DeleteFilesIn(const fs::path& folder) {
  for (const fs::path& entry : EntriesOf(folder)) {
    if (IsFolder(entry) && !IsLink(entry)) {
      DeleteFilesIn(entry);
    } else {
      core::Remove(entry);
    }
  }
}

std::optional<ListedFile> ParseListLine(std::string_view line, const std::string& dest) {
  const std::vector<std::string_view> fields = core::Split(line, '|');
  if (fields.size() != 2 || fields[0].find('\0') != std::string_view::npos) return std::nullopt;
  const std::string root = ResourcePath() + "/Android";
  const std::string source = root + std::string(fields[0]);
  const std::string target = dest + core::ReplaceAll(source, root, "");
  // With "/ui/a|1" both paths end in /ui/a. A first field of "x" gives a source ending in
  // /Androidx, which lies beside the root and is refused.
  if (!LiesIn(source, root) || !LiesIn(target, dest)) return std::nullopt;
  return ListedFile{source, target};
}

std::vector<ListedFile> ParseList(std::string_view filesList, const std::string& dest) {
  const std::string text = core::ReplaceAll(filesList, "\r", "");
  std::vector<ListedFile> files;
  int number = 0;
  for (const std::string_view line : core::Split(text, '\n')) {
    ++number;
    if (auto file = ParseListLine(line, dest)) {
      files.push_back(std::move(*file));
    } else if (!line.empty()) {
      Console::LogError(core::Format("file {0} error at line  {1}", line, number));
    }
  }
  return files;
}

// A failure is logged.
template <class Action>
bool Succeeds(Action action) {
  bool hasSucceeded = false;
  engine::Guarded([&] {
    action();
    hasSucceeded = true;
  });
  return hasSucceeded;
}

}  // namespace

int GameUtil::CopyDirRecursivelyEditor(std::string_view src, std::string_view dest) {
  const fs::path source = WithSlashes(src);
  return IsFolder(source) ? CopyFolder(source, WithSlashes(dest)) : 0;
}

void GameUtil::CreateFile(const std::string& filePath, core::ByteView bytes, bool /*createDir*/) {
  // An existing file, or a link to one, is removed first, so the bytes go to a new file and not to
  // what the link points to.
  if (!IsFolder(filePath)) core::Remove(filePath);
  core::WriteFile(filePath, bytes);
}

// The texts and lists are taken by value because the routine outlives the call that starts it: a
// reference could dangle after the first wait.
tasks::Routine GameUtil::CopyDirRecursivelyAsync(std::string filesList, std::string src,
                                                 std::string dest,
                                                 std::shared_ptr<AsyncCompleteOperation<>> o,
                                                 std::vector<std::string> /*exclude*/) {
  if (!o) throw core::NullReferenceError("The copy has no operation to report to");
  o->isDone = false;
  o->error.clear();
  dest = WithSlashes(dest);
  if (!Succeeds([&] { core::CreateFolders(dest); })) {
    o->error = "创建目录" + dest + "失败";
    o->isDone = true;
    Console::Log(core::Format("create dir {0} fail ,break", dest));
    co_return;
  }

  Console::Log(core::Format("start copy dir {0} to {1}", WithSlashes(src), dest));
  const std::vector<ListedFile> files = ParseList(filesList, dest);
  std::string error;
  for (const ListedFile& file : files) {
    net::WebRequest request("file://" + file.source);
    try {
      co_await request.Send();
    } catch (const net::WebRequestError&) {
      Console::Log(core::Format("copy file error {0}:{1}", file.source, request.error()));
      // The first failed fetch is the one reported, and the loop goes on; a failed write below
      // replaces it and ends the copy.
      if (error.empty()) error = "fail to copy file " + file.source;
      continue;
    }
    if (!Succeeds([&] { CreateFile(file.target, request.data(), false); })) {
      error = "创建文件" + file.target + "失败";
      break;
    }
    co_await tasks::NextFrame();
  }
  o->error = error;
  o->isDone = true;
}

void GameUtil::DeleteDirectory(const std::string& dirName) {
  // With a trailing slash, a link would stand for the folder that it points to.
  const fs::path named = dirName;
  // "a/b/" has an empty last name, so its parent, a/b, is used.
  const fs::path folder = named.has_filename() ? named : named.parent_path();
  if (!IsFolder(folder)) return;
  // Emptying the folder happens outside the guard, so a failure there throws; only the last
  // removal is guarded.
  if (!IsLink(folder)) DeleteFilesIn(folder);
  engine::Guarded([&] { core::Remove(folder); });
}

void GameUtil::EnsureExistDirectory(const std::string& dirName) { core::CreateFolders(dirName); }

void GameUtil::EnsureExistFileDirectory(const std::string& dstFile) {
  const fs::path folder = fs::path(dstFile).parent_path();
  // A bare file name has no parent folder, so nothing is created.
  if (!folder.empty()) core::CreateFolders(folder);
}
