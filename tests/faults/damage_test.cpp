/*
 * Spoils what the player reads, first on its own disk and then in the answers of its server, and
 * checks that the game runs on release 2 or not at all. The first test damages one file of a
 * finished data folder per round and allows one failed start before the player has to recover. The
 * second gives one bad answer at a time to an empty folder, expects the update to fail, and ends
 * with a start on honest answers.
 */
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <iostream>
#include <map>
#include <set>

#include "platform/core/text.h"
#include "support/peak_memory.h"
#include "support/player_fixture.h"
#include "support/release_publisher.h"

namespace {

namespace fs = std::filesystem;
using Fault = ScriptedServer::Fault;

const std::map<std::string, void (*)(const fs::path&)> kDamages = {
    {"Emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
    {"Cut", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
    {"BitFlipped",
     [](const fs::path& file) {
       // The length stays the same, so a check of the size alone would miss it.
       std::string text = ReadText(file);
       if (!text.empty()) text[text.size() / 2] ^= 1;
       WriteText(file, text);
     }},
    {"MadeAFolder",
     [](const fs::path& file) {
       fs::remove(file);
       WriteText(file / "inside", "x");
     }},
    // Sparse: read whole, it would take more memory than a phone has.
    {"GrownTo4GiB", [](const fs::path& file) { fs::resize_file(file, std::uintmax_t{4} << 30); }},
    // With no writer, opening it to read would wait for one for good.
    {"MadeAFifo",
     [](const fs::path& file) {
       // mkfifo fails on a path that exists.
       fs::remove(file);
       mkfifo(file.c_str(), 0644);
     }},
};

class Damage : public PlayerFixture, public testing::WithParamInterface<std::string> {};

TEST_P(Damage, ToAnyFileOfTheDataFolderIsGoneByTheSecondStart) {
  // Written before the first run so that it is among the files to be damaged.
  WriteText(data / "PatchConfig.txt", "26|{0} of {1} files, {2} of {3} MiB\n");
  ExpectRelease2();
  const fs::path sound = folder / "sound";
  fs::rename(data, sound);

  int tried = 0;
  bool hasLevel = false;
  for (const fs::path& original : fs::recursive_directory_iterator(sound)) {
    const bool isLevel = original.string().ends_with(".txt.rawfile");
    // The exchange gives false for the first level only, so one level stands for them all.
    if (fs::is_directory(original) || (isLevel && std::exchange(hasLevel, true))) continue;
    SCOPED_TRACE(original);
    fs::remove_all(data);
    fs::copy(sound, data, fs::copy_options::recursive);
    kDamages.at(GetParam())(data / original.lexically_relative(sound));
    const Run first = Play();
    EXPECT_EQ(first.Has("sample game running"), first.Has(kRelease2)) << first.output;
    EXPECT_LE(first.exitCode, 3) << first.output;
    if (!first.Has(kRelease2)) ExpectRelease2();
    std::cout << original.filename() << ": start " << (first.Has(kRelease2) ? 1 : 2) << '\n';
    ++tried;
  }
  // Guards against a loop that found next to nothing to damage.
  EXPECT_GE(tried, 10);
  // Reading the grown file whole would show up here.
  EXPECT_LT(PeakMemoryOfChildren(), 300);
}

INSTANTIATE_TEST_SUITE_P(Faults, Damage,
                         testing::Values("Emptied", "Cut", "BitFlipped", "GrownTo4GiB",
                                         "MadeAFolder", "MadeAFifo"),
                         [](const auto& info) { return info.param; });

using HostileHost = PlayerFixture;

TEST_F(HostileHost, GetsNoByteLoaded) {
  const std::string code = HostFile("otfix.dll.bytes.rawfile").filename();
  std::string oldCode;
  std::string oldManifest;
  // The app carries a release of its own, whose code and manifest serve below as well-formed
  // answers that do not belong to release 2.
  for (const fs::path& file : fs::recursive_directory_iterator(app / "StreamingAssets")) {
    if (file.string().ends_with("otfix.dll.bytes.rawfile")) oldCode = ReadText(file);
    if (file.string().ends_with("manifest")) oldManifest = ReadText(file);
  }
  ASSERT_FALSE(oldCode.empty() || oldManifest.empty());
  // Claims version 2 as well, but is published apart from the host's release.
  const auto forged = ReleasePublisher().Publish(TestRelease::FromFolder("2", sample / "assets-1"),
                                                 folder / "forged");

  const std::pair<std::string, ScriptedServer::Reply> attacks[] = {
      {code, {.body = ReadText(HostFile(code)), .fault = Fault::Corrupt}},
      {code, {.body = ReadText(HostFile(code)), .fault = Fault::Cut}},
      {code, {.body = oldCode}},
      {code, {.fault = Fault::Endless}},
      {".manifest", {.body = ReadText(folder / "forged" / forged.manifestFile)}},
      {".manifest", {.body = oldManifest}},
      {".manifest", {.fault = Fault::Endless}},
      {".version", {.body = "../../2"}},
      {".version", {.fault = Fault::Endless}},
  };
  for (const auto& [ending, reply] : attacks) {
    // An empty folder leaves no earlier download to stand in for the bad answer.
    fs::remove_all(data);
    server.On(ending, {reply});
    const Run run = Play();
    EXPECT_TRUE(run.exitCode == 3 && run.Has("更新失败") && !run.Has("sample game running"))
        << ending << '\n'
        << run.output;
    server.On(ending, {});
  }
  // Runs on the folder that the last bad answer left, with the scripted replies withdrawn.
  ExpectRelease2();
}

}  // namespace
