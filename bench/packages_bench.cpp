/*
 * Measures package downloads against curl, openssl and sync, and the cost of opening a package
 * whose bundles are already cached. A Rig holds the whole setting: its constructor makes a key,
 * ships an app and starts the host, Publish fills the site that nginx serves, and Open or
 * OpenAtNewest prepares a client package. Finish starts an operation and runs the host's frames
 * until it is done, counting only the time spent awake. Clean is called before each download,
 * outside the clock.
 */
#include <fmt/core.h>

#include <random>
#include <thread>

#include "comparison.h"
#include "launch/packages/game_query_services.h"
#include "launch/packages/remote_services.h"
#include "platform/engine/host.h"
#include "platform/packages/package_manager.h"
#include "support/child_process.h"
#include "support/nginx.h"
#include "support/peak_memory.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using packages::PackageManager;

constexpr int kRounds = 9;
constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// A failed program becomes an exception with its output as the text. No suite here catches it, so
// the suite's process ends with a failure.
void Run(std::vector<std::string> arguments) {
  ChildProcess program(std::move(arguments));
  if (program.AwaitExit() != 0) throw std::runtime_error(program.output());
}

// A publisher, a web server and a client that runs at 60 Hz.
class Rig {
  static constexpr const char* kDistribution = "PC/vob_publish/distribution";

 public:
  // The order matters: Pack passes the key file on, and the host is given the folder that shipping
  // has filled.
  Rig() {
    Run({KEEL_PACK, "key", "--out", _folder / "key"});
    // Shipping any package puts the public key into the settings.
    WriteAssets(1, kKiB);
    Pack("ship", "Shipped", _folder / "app");
    _host.emplace(engine::ApplicationInfo{.dataPath = _folder / "app",
                                          .persistentDataPath = _folder / "data"});
  }

  void Publish(const std::string& name, int files, std::size_t size) {
    WriteAssets(files, size);
    Pack("package", name, site(name));
  }

  // Each package on a host of its own, in the platform's folder that keel-pack writes.
  [[nodiscard]] fs::path site(const std::string& name) const {
    return _folder / "site" / name / kDistribution;
  }
  [[nodiscard]] std::string Url(const std::string& name) const {
    return _nginx.Url() + '/' + name + '/' + kDistribution;
  }
  [[nodiscard]] fs::path scratch() const { return _folder / "scratch"; }

  std::shared_ptr<packages::Package> Open(const std::string& name) {
    // Lets the same name be opened again in each round. At the first opening there is no such
    // package yet.
    PackageManager::DestroyPackage(name);
    auto package = PackageManager::CreatePackage(name);
    Finish(*package->Initialize(
        {.builtinQuery = std::make_shared<GameQueryServices>(),
         .remote = std::make_shared<Initializer::RemoteServices>(Url(name), Url(name))}));
    return package;
  }

  std::shared_ptr<packages::Package> OpenAtNewest(const std::string& name) {
    auto package = Open(name);
    // "1" is the version that Pack gives to every package.
    Finish(*package->UpdateManifest("1", true, 60s));
    return package;
  }

  // Returns the seconds that the main thread was awake.
  double Finish(packages::Operation& operation) {
    auto nextFrame = std::chrono::steady_clock::now();
    double awake = bench::TimeEach(1, [&] { operation.Start(); });
    while (!operation.isDone()) {
      // Deadlines are counted from the start and not from the end of the last frame. With 16.7 ms
      // frames, one that starts at 16.7 ms and takes 20 ms ends at 36.7 ms, past the deadline of
      // 33.3 ms, so the next starts without a sleep.
      std::this_thread::sleep_until(nextFrame += frameTime);
      awake += bench::TimeEach(1, [&] { _host->RunFrame(); });
    }
    if (!operation.succeeded()) throw std::runtime_error(operation.error());
    return awake;
  }

  // Neither side pays for what the other has left behind.
  void Clean() const {
    core::Remove(PackageManager::rootFolder());
    core::Remove(scratch());
    // Flushes the file system of the folder, or writes pending from one side would slow the other.
    Run({"sync", "-f", _folder.path()});
  }

  std::chrono::microseconds frameTime = 16'667us;

 private:
  void WriteAssets(int files, std::size_t size) {
    // Assets of an earlier call would otherwise be packed into the next package too.
    core::Remove(_folder / "assets");
    core::CreateFolders(_folder / "assets");
    // A size must be at least 8, one element, since an empty block would never move the loop below
    // forward. Sizes are rounded up to whole blocks: 32 MiB is 512 blocks of 64 KiB, while 64
    // bytes are one block of 8 elements.
    std::vector<std::uint64_t> block(std::min(size, 64 * kKiB) / sizeof(std::uint64_t));
    for (int i = 0; i < files; ++i) {
      core::File file(_folder / "assets" / std::to_string(i), core::File::Mode::Create);
      for (std::size_t written = 0; written < size; written += std::span(block).size_bytes()) {
        // The generator goes in by reference. A copy would start from the same state each time and
        // fill every block with the same numbers.
        std::ranges::generate(block, std::ref(_random));
        file.Write(
            {reinterpret_cast<const std::uint8_t*>(block.data()), std::span(block).size_bytes()});
      }
    }
  }

  void Pack(const std::string& command, const std::string& name, const fs::path& out) const {
    Run({KEEL_PACK, command, "--assets", _folder / "assets", "--name", name, "--version", "1",
         "--key", _folder / "key", "--out", out});
  }

  // Declared first, so it exists before nginx takes its path and is destroyed after the server and
  // the host.
  TempFolder _folder;
  Nginx _nginx{_folder / "site"};
  // Optional because the app folder it opens is packed only in the constructor's body, after the
  // members are built.
  std::optional<engine::Host> _host;
  // Keeps the default seed, so every run packs the same bytes.
  std::mt19937_64 _random;
};

void CompareDownloads(const std::string& what, int files, std::size_t size, double limit) {
  Rig rig;
  rig.Publish("Bench", files, size);
  std::string transfers;
  // Both sides must fetch the same files, so only the package's raw files go on curl's list.
  for (const fs::directory_entry& entry : fs::directory_iterator(rig.site("Bench"))) {
    if (entry.path().extension() != ".rawfile") continue;
    transfers += fmt::format("url = {}/{}\n", rig.Url("Bench"), entry.path().filename().string());
  }
  // Lies in the site and not in the scratch folder, which Clean removes before each round.
  const fs::path list = rig.site("Bench") / "transfers";
  WriteText(list, transfers);

  // Read after publishing, so that the growth reported below covers the downloads and not the
  // making of the package.
  const double memoryBefore = PeakMemory();
  double total = 0;
  double awake = 0;
  const auto ours = [&] {
    rig.Clean();
    // Opening the package and updating its manifest stay outside the clock, as curl gets a
    // finished list too.
    const auto package = rig.OpenAtNewest("Bench");
    const double seconds = bench::TimeEach(1, [&] {
      std::shared_ptr<packages::Downloader> downloader;
      // Creating the downloader runs on the main thread without a frame, so its time is added to
      // the awake time by hand.
      awake += bench::TimeEach(
          1, [&] { downloader = package->CreateDownloader({}, packages::DownloadFor::Update); });
      downloader->onProgress = [](int, int, std::int64_t, std::int64_t) {};
      awake += rig.Finish(*downloader);
    });
    total += seconds;
    return seconds;
  };
  const auto theirs = [&] {
    rig.Clean();
    core::CreateFolders(rig.scratch());
    return bench::TimeEach(1, [&] {
      // The arguments after the script become $0, the scratch folder, and $1, the list. With -e
      // the first command that fails ends the script, and Run throws.
      Run({"sh", "-ec",
           R"(cd "$0"
              curl --silent --fail --parallel --parallel-max 10 --remote-name-all --config "$1"
              openssl dgst -sha256 ./* >/dev/null
              sync -f .)",
           rig.scratch(), list});
    });
  };
  bench::Compare("Downloading " + what, ours, "curl, openssl and sync", theirs, limit, kRounds);
  bench::Report("  growth of the process, in MiB", PeakMemory() - memoryBefore, 32,
                "peak resident memory");
  // Both sums run over all kRounds rounds. 0.09 s awake in 9 rounds would be shown as 10.0 ms of
  // each download.
  bench::Report("  the main thread's share of the time", awake / total, 0.1,
                fmt::format("{:.1f} ms of each download", awake / kRounds * 1e3));
}

// 125 MiB in all, so the work done once for each file weighs more than in the 512 MiB of the large
// files.
const bench::Suite kSmallFiles("Packages: small files", [] {
  CompareDownloads("2,000 files of 64 KiB", 2000, 64 * kKiB, 0.7);
});

const bench::Suite kLargeFiles("Packages: large files",
                               [] { CompareDownloads("16 files of 32 MiB", 16, 32 * kMiB, 0.5); });

const bench::Suite kPlanning("Packages: planning", [] {
  Rig rig;
  // At 60 Hz the wait for a frame would hide part of the smaller cost.
  rig.frameTime = 200us;
  const auto planning = [&rig](const std::string& name, int bundles) -> bench::Trial {
    rig.Publish(name, bundles, 64);
    // Downloads everything once before any timing, so that the trials find the bundles cached.
    rig.Finish(*rig.OpenAtNewest(name)->CreateDownloader({}, packages::DownloadFor::Update));
    // The name is copied because the trial outlives this call. The rig is only referred to, and
    // lives until the suite ends.
    return [&rig, name] {
      // Closes the last round's package before the clock starts, so its cost is not counted as
      // opening.
      PackageManager::DestroyPackage(name);
      return bench::TimeEach(1, [&] {
        if (rig.Open(name)->CreateDownloader({"Core"}, {})->totalCount() != 0) {
          throw std::runtime_error("A cached file would be fetched again");
        }
      });
    };
  };
  // Both packages are published and downloaded while the arguments are evaluated, before the first
  // round. Ten times the bundles may take up to 15 times as long.
  bench::Compare("Initialising and planning 50,000 cached bundles", planning("Many", 50'000),
                 "5,000", planning("Few", 5'000), 15, kRounds);
});

}  // namespace
