#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "support/child_process.h"
#include "support/scripted_server.h"
#include "support/temp_folder.h"

// The real player, without a window, on the sample application. The server admits it and offers
// release 2 until a test says otherwise.
class PlayerFixture : public testing::Test {
 protected:
  static constexpr const char* kRelease1 =
      "sample game running: release 1 (PBLib 1, DataBase 1, Combat 1, Hotfix 1)";
  static constexpr const char* kRelease2 =
      "sample game running: release 2 (PBLib 2, DataBase 2, Combat 2, Hotfix 2)";
  static constexpr const char* kDistribution = "PC/vob_publish/distribution";

  struct Run {
    int exitCode = 0;
    std::string output;

    [[nodiscard]] bool Has(std::string_view text) const {
      return output.find(text) != std::string::npos;
    }
  };

  PlayerFixture();

  // A version reply that admits the client to this server, with these members changed.
  [[nodiscard]] ScriptedServer::Reply VersionReply(const core::Json& changes) const;
  void SetVersionReply(const core::Json& changes) {
    server.On("/version", {VersionReply(changes)});
  }

  // `answers` as --answer takes them. `wrapper` is a command that runs the player.
  [[nodiscard]] std::unique_ptr<ChildProcess> StartPlayer(
      const std::string& answers = "", std::vector<std::string> wrapper = {}) const;
  [[nodiscard]] Run Play(const std::string& answers = "",
                         std::vector<std::string> wrapper = {}) const;
  void ExpectRelease2(const std::string& answers = "") const;

  // An application that ships no release.
  void UseEmptyApp();
  // Changes a setting of the application, in a copy of it.
  void SetSetting(const std::string& key, const core::Json& value);
  // The one file of release 2 whose name ends so.
  [[nodiscard]] std::filesystem::path HostFile(const std::string& ending) const;
  [[nodiscard]] std::vector<std::string> FetchedBundles() const;

  const std::filesystem::path binaries;
  const std::filesystem::path sample;
  TempFolder folder;
  std::filesystem::path app = sample / "app";
  std::filesystem::path data = folder / "data";
  ScriptedServer server;
  std::string versionUrl = server.Url("/version");
};
