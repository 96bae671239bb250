#include "launch/version/patch_config.h"

#include "platform/core/format.h"
#include "platform/engine/application.h"
#include "platform/engine/settings.h"

std::string PatchConfig::patchServerUrl() {
  return engine::Settings::GetString("patchServerUrl",
                                     "https://version.example.invalid/version/version.php");
}

std::string PatchConfig::appVersion() { return core::Format("{0}.{1}", MainVersion, PatchVersion); }

std::string PatchConfig::patchConfigPath() {
  return engine::Application::info().persistentDataPath.string() + "/PatchConfig.txt";
}

std::string PatchConfig::hostServerIP() {
  return _hostServerIP ? *_hostServerIP
                       : engine::Settings::GetString("hostServerIP", "https://cdn.example.invalid");
}

tasks::Task<> PatchConfig::LoadConfigs() {
  _runtimeConfigs = std::make_shared<Patch::Config::TipConfig>();
  return _runtimeConfigs->Load();
}

void PatchConfig::UnloadConfigs() {
  if (_runtimeConfigs) _runtimeConfigs->Clear();
  _runtimeConfigs.reset();
}

std::string PatchConfig::Tip(int id) { return _runtimeConfigs ? _runtimeConfigs->GetStr(id) : ""; }
