// A power loss spares a file's bytes only from its last sync, and a folder's entries only from the
// folder's last sync, since file systems that do not order their updates keep no more.

#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "platform/core/text.h"
#include "support/build_folder.h"
#include "support/player_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;

// One system call from a trace of `strace -f -y`, put together again if another thread's line came
// between its start and its end.
struct TracedCall {
  std::string name;
  std::string call;
  // Lines of the trace.
  std::size_t began = 0;
  std::size_t ended = 0;

  [[nodiscard]] bool succeeded() const { return call.ends_with("= 0"); }
  // The path that `strace -y` gives for the first descriptor.
  [[nodiscard]] std::string descriptorPath() const {
    return std::string(core::SplitOnce(core::SplitOnce(call, '<').second, '>').first);
  }
  [[nodiscard]] std::string stringArgument(std::size_t index) const {
    return std::string(core::Split(call, '"').at(2 * index + 1));
  }
  // The path of a call's `index`th name, which the *at calls give as a folder's descriptor and a
  // name in it.
  [[nodiscard]] std::string pathArgument(std::size_t index) const {
    const std::string name = stringArgument(index);
    if (!this->name.ends_with("at") && !this->name.ends_with("at2")) return name;
    const std::string_view folder = core::Split(call, '"').at(2 * index);
    const std::size_t opened = folder.rfind('<');
    if (opened == std::string_view::npos) return name;
    const std::string_view folderPath = folder.substr(opened + 1, folder.rfind('>') - opened - 1);
    return (fs::path(folderPath) / name).lexically_normal();
  }
};

std::vector<TracedCall> ReadTrace(const std::string& text) {
  std::vector<TracedCall> calls;
  std::map<std::string, TracedCall> unfinished;
  std::size_t line = 0;
  for (const std::string_view entry : core::Split(text, '\n')) {
    ++line;
    const auto [thread, rest] = core::SplitOnce(entry, ' ');
    std::string_view call = core::Trim(rest);
    if (call.empty() || call.starts_with("+++") || call.starts_with("---")) continue;
    TracedCall traced{.began = line};
    if (call.starts_with("<...")) {
      traced = unfinished[std::string(thread)];
      call = core::SplitOnce(call, '>').second;
    }
    traced.call += call;
    if (traced.call.ends_with("<unfinished ...>")) {
      traced.call.resize(traced.call.size() - std::string_view("<unfinished ...>").size());
      unfinished[std::string(thread)] = traced;
      continue;
    }
    traced.name = core::SplitOnce(traced.call, '(').first;
    traced.ended = line;
    calls.push_back(std::move(traced));
  }
  return calls;
}

// A name in a folder, or a file's bytes, that a power loss could still take away.
struct Volatile {
  std::map<std::string, std::size_t> since;

  // The sync that began at `began` covered `path`, or every path when it is empty.
  void Sync(const std::string& path, std::size_t began, bool isOfFolder) {
    std::erase_if(since, [&](const auto& entry) {
      const std::string held =
          isOfFolder ? fs::path(entry.first).parent_path().string() : entry.first;
      return entry.second < began && (path.empty() || held == path);
    });
  }
};

using PowerLoss = PlayerFixture;

// A file is dirty from a write until a sync that began after that write has returned; a new name is
// so until a sync of its folder has. A name that is published must have durable bytes, and must lie
// in a folder that a power loss cannot take away. The bundles come first; the manifest that names
// them must find them durable, and the last save of the keys, which records the update as done,
// every name of the package.
TEST_F(PowerLoss, NoNameIsPublishedBeforeItsBytesAndItsFoldersAreDurable) {
  const fs::path trace = folder / "trace";
  ASSERT_TRUE(Play("", {"strace", "-f", "-y", "-s0", "-o", trace, "-e",
                        "trace=write,pwrite64,writev,fsync,fdatasync,syncfs,rename,renameat,"
                        "renameat2,mkdir,mkdirat"})
                  .Has(kRelease2));

  const std::vector<TracedCall> calls = ReadTrace(ReadText(trace));
  Volatile bytes;
  Volatile names;
  const auto checkFolders = [&](const fs::path& name, const TracedCall& call) {
    for (fs::path above = name.parent_path(); above.string().starts_with(data.string());
         above = above.parent_path()) {
      EXPECT_FALSE(names.since.contains(above)) << call.call;
    }
  };
  int renames = 0;
  std::size_t lastBundle = 0;
  std::size_t lastManifest = 0;
  std::size_t lastSaveOfTheKeys = 0;
  for (const TracedCall& call : calls) {
    if (call.name.starts_with("rename") && call.pathArgument(1) == (data / "keys.store").string())
      lastSaveOfTheKeys = call.ended;
  }
  for (const TracedCall& call : calls) {
    if (call.name.find("write") != std::string::npos &&
        call.call.find("= -1") == std::string::npos) {
      bytes.since[call.descriptorPath()] = call.ended;
    } else if (call.succeeded() && (call.name == "fsync" || call.name == "fdatasync")) {
      bytes.Sync(call.descriptorPath(), call.began, false);
      names.Sync(call.descriptorPath(), call.began, true);
    } else if (call.succeeded() && call.name == "syncfs") {
      bytes.Sync("", call.began, false);
      names.Sync("", call.began, true);
    } else if (call.succeeded() && call.name.starts_with("mkdir")) {
      names.since[call.pathArgument(0)] = call.ended;
    } else if (call.succeeded() && call.name.starts_with("rename")) {
      const std::string source = call.pathArgument(0);
      const fs::path target = call.pathArgument(1);
      EXPECT_TRUE(source.starts_with(data.string()) && !bytes.since.contains(source)) << call.call;
      checkFolders(target, call);
      if (call.ended == lastSaveOfTheKeys) {
        for (const auto& [name, since] : names.since)
          EXPECT_FALSE(name.starts_with((data / "Packages").string())) << name;
      }
      if (target.filename() == "active.manifest") {
        lastManifest = call.ended;
        for (const auto& [name, since] : names.since)
          EXPECT_FALSE(fs::path(name).parent_path().filename() == "bundles") << name;
      }
      if (target.parent_path().filename() == "bundles") lastBundle = call.ended;
      names.since[target] = call.ended;
      ++renames;
    }
  }
  EXPECT_GT(renames, std::ssize(FetchedBundles()));
  EXPECT_LT(lastBundle, lastManifest);
  EXPECT_NE(lastSaveOfTheKeys, 0u);
  EXPECT_THAT(names.since, IsEmpty());
}

// What the recording shim wrote down: a sync of a file or a folder, or a line of output.
struct SyncRecord {
  std::string kind;
  ino_t inode = 0;
  fs::path snapshot;
  std::string text;
};

std::vector<SyncRecord> ReadRecords(const fs::path& log, const fs::path& snapshots) {
  std::vector<SyncRecord> records;
  const std::string text = ReadText(log);
  for (const std::string_view line : core::Split(text, '\n')) {
    const auto [kind, rest] = core::SplitOnce(line, ' ');
    if (kind == "out") {
      records.push_back({.kind = "out", .text = std::string(rest)});
    } else if (!kind.empty()) {
      const auto [inode, snapshot] = core::SplitOnce(rest, ' ');
      records.push_back({.kind = std::string(kind),
                         .inode = std::stoul(std::string(inode)),
                         .snapshot = snapshots / snapshot});
    }
  }
  return records;
}

// The state that a power loss leaves once the first `count` records have happened.
class Survivors {
 public:
  Survivors(const std::vector<SyncRecord>& records, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (records[i].kind != "out") _lastSync[records[i].inode] = records[i].snapshot;
    }
  }

  // Writes out what is left of the entry `name` of the folder `inode`. A file that was never synced
  // is empty, and a folder that was never synced is, too.
  void Rebuild(ino_t folder, const std::string& name, const fs::path& target) const {
    for (const auto& [inode, isFolder, entry] : EntriesOf(folder)) {
      if (entry != name) continue;
      if (!isFolder) {
        const auto synced = _lastSync.find(inode);
        WriteText(target, synced == _lastSync.end() ? "" : ReadText(synced->second));
        continue;
      }
      fs::create_directories(target);
      for (const auto& [_, __, inner] : EntriesOf(inode)) Rebuild(inode, inner, target / inner);
    }
  }

 private:
  struct Entry {
    ino_t inode;
    bool isFolder;
    std::string name;
  };

  [[nodiscard]] std::vector<Entry> EntriesOf(ino_t folder) const {
    std::vector<Entry> entries;
    const auto synced = _lastSync.find(folder);
    if (synced == _lastSync.end()) return entries;
    const std::string listing = ReadText(synced->second);
    for (const std::string_view line : core::Split(listing, '\n')) {
      const auto [inode, rest] = core::SplitOnce(line, ' ');
      if (inode.empty()) continue;
      const auto [kind, name] = core::SplitOnce(rest, ' ');
      entries.push_back({std::stoul(std::string(inode)), kind == "d", std::string(name)});
    }
    return entries;
  }

  std::map<ino_t, fs::path> _lastSync;
};

// Success is first reported with the tip of the stage that clears the cache. A player started on
// what a power loss at any later point leaves must fetch nothing.
TEST_F(PowerLoss, AtAnyPointAfterTheUpdateHasSucceededCostsNoDownload) {
  const fs::path log = folder / "syncs";
  const fs::path snapshots = folder / "snapshots";
  fs::create_directories(snapshots);
  const Run run =
      Play("", {"env", "LD_PRELOAD=" + (BuildFolder() / "lib/libfault_shim.so").string(),
                "FAULT=record", "FAULT_LOG=" + log.string(),
                "FAULT_SNAPSHOTS=" + snapshots.string(), "FAULT_TREE=" + data.string()});
  ASSERT_TRUE(run.Has(kRelease2)) << run.output;

  const std::vector<SyncRecord> records = ReadRecords(log, snapshots);
  struct stat status{};
  ASSERT_EQ(stat(folder.path().c_str(), &status), 0);
  const ino_t root = status.st_ino;
  const auto success = std::ranges::find_if(records, [](const SyncRecord& record) {
    return record.text.find("tip: 清理未使用的缓存文件") != std::string::npos;
  });
  ASSERT_NE(success, records.end());
  for (auto count = static_cast<std::size_t>(success - records.begin()); count <= records.size();
       ++count) {
    if (count > 0 && records[count - 1].kind == "out") continue;
    SCOPED_TRACE(testing::Message() << "after " << count << " of " << records.size() << " syncs");
    data = folder / ("cut-" + std::to_string(count));
    Survivors(records, count).Rebuild(root, "data", data);
    server.ForgetRequests();
    const Run next = Play();
    EXPECT_TRUE(next.exitCode == 0 && next.Has(kRelease2)) << next.output;
    EXPECT_EQ(FetchedBundles().size(), 0u);
    EXPECT_EQ(server.requests(".manifest").size(), 0u);
  }
}

}  // namespace
