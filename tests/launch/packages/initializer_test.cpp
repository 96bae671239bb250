#include <nlohmann/json.hpp>

#include "launch/packages/game_query_services.h"
#include "launch/packages/remote_services.h"
#include "launch/version/patch_config.h"
#include "platform/core/format.h"
#include "platform/engine/settings.h"
#include "support/package_fixture.h"

namespace {

using packages::PackageManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

struct InitPackage : PackageFixture {
  tasks::Routine Routine(bool useDynamicRemote) {
    const auto record = [this](packages::OperationStatus status, const std::string& error,
                               const std::string& version) {
      results.push_back(core::Format("{0}|{1}|{2}", status, error, version));
    };
    return Initializer::InitPackage(packages::PlayMode::HostPlayMode, kPackage, "", record,
                                    useDynamicRemote);
  }

  void Run(bool useDynamicRemote) {
    results.clear();
    routines.Start(Routine(useDynamicRemote));
    StepUntil([&] { return !results.empty(); });
    package = PackageManager::GetPackage(kPackage);
  }

  std::vector<std::string> results;
  tasks::RoutineGroup routines;
};

TEST_F(InitPackage, TriesAgainAfterAFailureAndAnswersAtOnceAfterASuccess) {
  publisher.Ship({"1", {{"a", "a"}}}, appFolder);
  const tasks::Routine neverRun = Routine(true);
  EXPECT_EQ(PackageManager::TryGetPackage(kPackage), nullptr);

  engine::Settings::Override("packagePublicKey", "");
  Run(true);
  EXPECT_THAT(results, ElementsAre(StartsWith("Failed|The setting")));

  publisher.Trust();
  results.clear();
  routines.Start(Routine(true));
  routines.Start(Routine(true));
  StepUntil([&] { return !results.empty(); });
  routines.Start(Routine(true));
  EXPECT_THAT(results, ElementsAre("Succeed||1", "Succeed||1", "Succeed||1"));
}

TEST_F(InitPackage, KeepsTheRemoteServicesOfTheFirstCaller) {
  publisher.Publish({"1", {{"a", "a"}}}, site);
  for (const bool isDynamic : {true, false}) {
    PackageManager::DestroyPackage(kPackage);
    PatchConfig::SetResHost(ScriptedServer::DeadUrl());
    Run(isDynamic);
    Run(!isDynamic);
    PatchConfig::SetResHost(server.Url());
    EXPECT_EQ(Update().empty(), isDynamic);
  }
}

TEST_F(InitPackage, AddressesFollowThePlatform) {
  using engine::Platform;
  PatchConfig::SetResHost("http://host");
  for (const auto& [platform, name] : {std::pair(Platform::Android, "Android"),
                                       {Platform::IPhone, "IOS"},
                                       {Platform::WebGL, "WebGL"},
                                       {Platform::WindowsEditor, "PC"}}) {
    engine::Application::info().platform = platform;
    EXPECT_EQ(Initializer::DynamicRemoteServices().FallbackUrl("file"),
              core::Format("http://host/{0}/vob_publish/distribution/file", name));
  }
}

struct BuiltinQuery : EngineFixture {
  void List(const std::string& text) {
    WriteText(appFolder / "Resources/BuildinFileManifest", text);
  }

  static bool Query(const std::string& package, const std::string& file, const std::string& crc,
                    const std::vector<std::string>& tags) {
    return GameQueryServices().Query(package, "bundle", file, crc, tags);
  }

  const std::string listed =
      R"({"BuildinFiles": [{"PackageName": "P", "FileName": "f", "FileCRC32": "ab"}]})";
};

TEST_F(BuiltinQuery, WantsATagAListedFileAndOnRequestItsCrc) {
  List(listed);
  EXPECT_TRUE(Query("P", "f", "other", {"Extra", "Core"}));
  EXPECT_FALSE(Query("P", "f", "ab", {}));
  EXPECT_FALSE(Query("P", "f", "ab", {"core"}));
  EXPECT_FALSE(Query("Q", "f", "ab", {"Core"}));
  EXPECT_FALSE(Query("P", "g", "ab", {"Core"}));

  GameQueryServices::CompareFileCRC = true;
  EXPECT_TRUE(Query("P", "f", "ab", {"Core"}));
  EXPECT_FALSE(Query("P", "f", "AB", {"Core"}));

  GameQueryServices::BuildinBundleTags = {""};
  EXPECT_FALSE(Query("P", "f", "ab", {""}));
  GameQueryServices::BuildinBundleTags = {};
  EXPECT_TRUE(Query("P", "f", "ab", {}));
}

TEST_F(BuiltinQuery, LooksForAMissingListOnceAndSaysNothing) {
  EXPECT_FALSE(Query("P", "f", "ab", {"Core"}));
  List(listed);
  EXPECT_FALSE(Query("P", "f", "ab", {"Core"}));
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(BuiltinQuery, TakesADamagedListForAnEmptyOne) {
  List(R"({"BuildinFiles": [{"PackageName": 1}]})");
  EXPECT_FALSE(Query("P", "f", "ab", {"Core"}));
  EXPECT_THAT(console.errors(), ElementsAre(HasSubstr("BuildinFileManifest is ignored")));
}

}  // namespace
