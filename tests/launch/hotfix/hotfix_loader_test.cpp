#include "launch/hotfix/hotfix_loader.h"

#include <latch>

#include "foundation/events/event_manager.h"
#include "foundation/state/engine_state.h"
#include "launch/config/launch_config.h"
#include "launch/hotfix/aot_container.h"
#include "launch/hotfix/native_resource_engine.h"
#include "launch/packages/bundle_decryption.h"
#include "platform/engine/key_value_store.h"
#include "platform/packages/package_manager.h"
#include "support/engine_fixture.h"
#include "support/release_publisher.h"

namespace {

using FrameWork::HotfixLoader;
using packages::PackageManager;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Contents by the code asset's name.
using Assets = std::map<std::string, std::string>;

constexpr const char* kIndex = "AotElements";
constexpr const char* kContainer = "BaseAotDlls.dll.bytes";
constexpr const char* kAbortedInMetadata = "Hotfix runtime load aborted during AOT loading.";
const std::vector<std::string> kLogic = {"PBLib", "DataBase", "Combat", "Hotfix"};

std::string IndexWith(std::int64_t offset, std::int64_t size) {
  return core::Format(R"({{"aotElement":[{{"dllName":"A","offset":0,"size":17}},)"
                      R"({{"dllName":"B","offset":{0},"size":{1}}}]}})",
                      offset, size);
}

Assets GoodAssets() {
  const std::string images = core::Format("{0}a{0}b", runtime::kMetadataHeader);
  Assets assets = {{kIndex, IndexWith(17, 17)}};
  assets[kContainer] = core::AsText(FrameWork::WriteAotContainer(core::AsBytes(images)));
  for (const std::string& name : kLogic) {
    assets[name + ".dll.bytes"] = ReadText(KEEL_TEST_ASSEMBLIES "/" + name + ".dll.bytes");
  }
  return assets;
}

// The asset missing, empty, truncated and replaced by garbage.
std::vector<Assets> DamagedForms(const std::string& name) {
  std::vector<Assets> forms(4, GoodAssets());
  forms[0].erase(name);
  forms[1][name].clear();
  forms[2][name].resize(forms[2][name].size() / 2);
  forms[3][name] = "<html>Not found</html>";
  return forms;
}

std::size_t LogicAssembliesLoaded() { return runtime::Assembly::Loaded().size() - 1; }

std::size_t ThreadCount() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

class HotfixLoading : public EngineFixture {
 protected:
  HotfixLoading() {
    publisher.Trust();
    Spawn<LaunchConfig>();
  }

  // Ships the assets in a signed package of a new version, and makes that the ready one.
  void Install(const Assets& assets) {
    TestRelease release = {.version = std::to_string(++_installs)};
    for (const auto& [name, content] : assets) {
      release.assets["Assets/RawResources/HotFix/" + name] = content;
    }
    publisher.Ship(release, appFolder);
    PackageManager::DestroyPackage(release.package);
    const auto package = PackageManager::CreatePackage(release.package);
    Await(package->Initialize(ShippedOnly())->Completion());
    ASSERT_TRUE(package->isInitialized());
    Await(resources->Init());
    console.Clear();
  }

  bool Load(const Assets& assets) {
    Install(assets);
    return Await(std::make_shared<HotfixLoader>()->LoadRuntime({}));
  }

  static packages::InitParameters ShippedOnly() {
    return {.playMode = packages::PlayMode::OfflinePlayMode,
            .decryption = std::make_shared<Initializer::FileXORDecryption>()};
  }

  ReleasePublisher publisher;
  engine::Ref<NativeResourceEngine> resources = Spawn<NativeResourceEngine>();

 private:
  int _installs = 0;
};

TEST_F(HotfixLoading, LoadsFourAssembliesInOrderAndLaunchesTheLast) {
  std::vector<std::string> heard;
  EventManager::Register<std::string>("Game", [&](std::string text) { heard.push_back(text); });
  Install(GoodAssets());
  HotfixLoader loader;
  EXPECT_THAT([&] { Await(loader.LoadEntries(nullptr)); },
              testing::ThrowsMessage<core::InvalidOperationError>(
                  "No game logic is loaded, so there is no type HotfixEngine to launch"));

  ASSERT_TRUE(Await(loader.LoadRuntime({})));
  EXPECT_EQ(runtime::RegisteredMetadata().size(), 2);
  auto launching = loader.LoadEntries([](auto update, auto lateUpdate, auto destroy, auto pause) {
    EXPECT_THROW(update(), core::InvalidOperationError);
    lateUpdate();
    destroy();
    pause(true);
  });
  Step(3);
  EXPECT_THAT(heard, ElementsAre("late", "destroy", "pause", "PBLib DataBase Combat Hotfix"));
  EXPECT_FALSE(launching.isDone());
  EventManager::Broadcast("Launched", false);
  EXPECT_FALSE(Await(std::move(launching)));

  loader.Dispose();
  EXPECT_FALSE(loader.GetMethod("Update"));
  EXPECT_EQ(LogicAssembliesLoaded(), 4);
  EXPECT_THAT(console.problems(), IsEmpty());
}

TEST_F(HotfixLoading, AGameThatRegistersNoEntryIsToldHowTo) {
  Assets assets = GoodAssets();
  assets["Hotfix.dll.bytes"] = ReadText(KEEL_TEST_ASSEMBLIES "/no_entry/Hotfix.dll.bytes");
  Install(assets);
  HotfixLoader loader;
  ASSERT_TRUE(Await(loader.LoadRuntime({})));
  EXPECT_THAT([&] { Await(loader.LoadEntries(nullptr)); },
              testing::ThrowsMessage<core::InvalidOperationError>(
                  "The module Hotfix registers no type HotfixEngine. Its KEEL_ASSEMBLY block must "
                  "register it, with types.Add(FrameWork::DescribeEntry<HotfixEngine>()) from "
                  "launch/hotfix/game_entry.h"));
  EXPECT_EQ(EngineState::gameState, EngineState::GameState::Initializing);
}

TEST_F(HotfixLoading, ADamagedAssemblyIsNamedAndStopsTheLaterOnes) {
  for (std::size_t position = 0; position < kLogic.size(); ++position) {
    const std::string job = kLogic[position] + ".dll";
    const std::string asset = job + ".bytes";
    const std::string reasons[] = {
        "Hotfix dll asset is null: " + asset + ", assetPath: Assets/RawResources/HotFix/" + asset,
        "Hotfix dll bytes is empty: " + asset + ", assetPath: Assets/RawResources/HotFix/" + asset,
        "Hotfix runtime refused " + job + ": The shared object is truncated",
        "Hotfix runtime refused " + job + ": The bytes are not a shared object"};
    const std::vector<Assets> forms = DamagedForms(asset);
    for (std::size_t form = 0; form < forms.size(); ++form) {
      EXPECT_FALSE(Load(forms[form]));
      EXPECT_THAT(console.errors(), Contains(reasons[form]));
      EXPECT_EQ(console.errors().back(),
                form < 2 ? "Hotfix dll bytes unavailable, abort loading: " + asset : reasons[form]);
      EXPECT_EQ(LogicAssembliesLoaded(), position);
    }
  }
}

TEST_F(HotfixLoading, DamagedMetadataStopsTheRunBeforeAnyAssembly) {
  std::vector<std::pair<Assets, std::string>> cases;
  const auto addForms = [&](const char* asset, std::array<const char*, 4> reasons) {
    const std::vector<Assets> forms = DamagedForms(asset);
    for (std::size_t i = 0; i < forms.size(); ++i) cases.emplace_back(forms[i], reasons[i]);
  };
  const auto addRange = [&](std::int64_t offset, std::int64_t size, const char* reason) {
    cases.emplace_back(GoodAssets(), reason).first[kIndex] = IndexWith(offset, size);
  };
  addForms(kIndex, {"fail to load AotElements config", "JsonError", "JsonError", "JsonError"});
  addForms(kContainer,
           {"fail to load aot dll", "fail to load aot dll", "Unexpected end", "Unexpected end"});
  addRange(17, 18, "load dll B aot ,dll range is out of range");
  addRange(-1, 17, "ArgumentOutOfRangeError");
  addRange(17, -1, "ArgumentOutOfRangeError");
  addRange(INT32_MAX, 1, "ArgumentOutOfRangeError");
  addRange(16, 17, "load dll  fail ");
  addRange(17, 0, "Hotfix runtime refused B.dll");

  for (const auto& [assets, reason] : cases) {
    EXPECT_FALSE(Load(assets)) << reason;
    EXPECT_THAT(console.problems(), Contains(HasSubstr(reason)));
    EXPECT_THAT(console.errors(), Contains(kAbortedInMetadata));
  }
  EXPECT_EQ(LogicAssembliesLoaded(), 0);
}

TEST_F(HotfixLoading, NeedsTheLaunchSettingsButNoMetadataImage) {
  Assets assets = GoodAssets();
  assets[kIndex] = R"({"aotElement":[]})";
  EXPECT_TRUE(Load(assets));

  engine::DestroyImmediate(LaunchConfig::instance());
  EXPECT_FALSE(Load(assets));
  EXPECT_THAT(console.problems(), ElementsAre(HasSubstr("NullReferenceError"),
                                              "Hotfix runtime load failed with exception."));
}

// Each loader is gone as soon as its run has ended, while its assets and workers may not be.
TEST_F(HotfixLoading, CanBeCancelledInEveryFrame) {
  Install(GoodAssets());
  bool hasEndedByItself = false;
  for (int frames = 0; !hasEndedByItself; ++frames) {
    tasks::CancellationSource source;
    if (frames == 0) source.Cancel();
    auto loading = std::make_shared<HotfixLoader>()->LoadRuntime(source.token());
    const int lastFrame = engine::Time::frameCount() + frames;
    StepUntil([&] { return loading.isDone() || engine::Time::frameCount() == lastFrame; });
    hasEndedByItself = frames > 0 && loading.isDone();
    source.Cancel();
    ASSERT_EQ(Await(std::move(loading)), hasEndedByItself) << frames;
    if (frames == 0) {
      EXPECT_THAT(console.all(), IsEmpty());
    }
  }
  EXPECT_EQ(LogicAssembliesLoaded(), 4);
}

TEST_F(HotfixLoading, NoFrameWaitsForALoadInProgress) {
  Install(GoodAssets());
  engine::Application::info().processorCount = 40;
  const std::size_t threadsBefore = ThreadCount();
  const auto isLoading = std::make_shared<std::atomic<bool>>(false);
  const auto mayGoOn = std::make_shared<std::latch>(1);
  const auto holding = engine::Console::onMessageThreaded().Subscribe(
      [=](std::string_view message, std::string_view, engine::LogType) {
        if (message != "loading PBLib") return;
        *isLoading = true;
        mayGoOn->wait();
      });

  tasks::CancellationSource source;
  auto loading = std::make_shared<HotfixLoader>()->LoadRuntime(source.token());
  StepUntil([&] { return isLoading->load(); });
  EXPECT_GE(ThreadCount(), 40);
  source.Cancel();
  EXPECT_FALSE(Await(std::move(loading)));
  Step(5);
  EXPECT_EQ(LogicAssembliesLoaded(), 0);

  mayGoOn->count_down();
  StepUntil([&] { return ThreadCount() <= threadsBefore && LogicAssembliesLoaded() == 1; });
}

TEST_F(HotfixLoading, TheHostCanShutDownInTheMiddleOfARun) {
  Install(GoodAssets());
  const auto loading = std::make_shared<HotfixLoader>()->LoadRuntime({});
  StepUntil([] { return LogicAssembliesLoaded() > 0; });
  host.Shutdown();
  EXPECT_FALSE(loading.isDone());
}

TEST_F(HotfixLoading, CodeAssetsLoadOnlyWhileTheResourceEngineIsReady) {
  const auto load = [&](const char* name) {
    return Await(NativeResourceEngine::LoadHotfixTextAsset(name));
  };
  EXPECT_FALSE(load("Code"));
  EXPECT_THAT(console.all(), IsEmpty());

  Install({{"Code", "bytes"}});
  EXPECT_EQ(PackageManager::defaultPackage()->name(), "DefaultPackage");
  const auto asset = load("Code");
  const auto handle = asset->handle;
  EXPECT_EQ(asset->textAsset->text(), "bytes");
  asset->Release();
  EXPECT_FALSE(handle->textAsset());

  EXPECT_FALSE(load("Other"));
  EXPECT_EQ(console.errors().back(),
            "Native hotfix asset load failed: Assets/RawResources/HotFix/Other, status Failed");
  PackageManager::DestroyPackage("DefaultPackage");
  EXPECT_FALSE(load("Code"));
  EXPECT_THAT(console.errors().back(), testing::EndsWith("HotFix/Code, handle is null"));

  console.Clear();
  resources->Destroy();
  EXPECT_FALSE(load("Code"));
  EXPECT_TRUE(resources);
  EXPECT_THAT(console.all(), IsEmpty());
}

TEST_F(HotfixLoading, ANewAssetVersionShowsAtTheNextWake) {
  NativeResourceEngine::SetAssetVersion("12");
  EXPECT_EQ(NativeResourceEngine::assetVersion(), "Empty");
  EXPECT_EQ(engine::KeyValueStore::Persistent().GetString("AssetBundleVersionCache"), "12");
  Spawn<NativeResourceEngine>();
  EXPECT_EQ(NativeResourceEngine::assetVersion(), "12");
}

}  // namespace
