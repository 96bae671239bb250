#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PatchNotice {
  std::string title;
  std::string content;
  // The labels of the OK and the cancel button.
  std::string btn1;
  std::string btn2;
  // 2: cancel only closes the notice. Otherwise it quits the application.
  int btn2Type = 0;

  // As JSON.
  [[nodiscard]] std::string ToString() const;
};

struct PingInfo {
  std::string host;
  std::uint16_t port = 0;
};

// The version server's reply. The members are named after its keys; an absent text is empty.
struct PatchInfo {
  // 0 admits the client; with any other value it is shown `rebootNotice`.
  int status = 0;
  std::string main_ver;
  std::string sub_ver;
  std::string res_ver;
  std::string res_url;
  // The resource hosts, in the order they are tried.
  std::vector<std::string> res_urls;
  // Where the opening video is.
  std::vector<std::string> cg_urls;
  std::string login_url;
  std::vector<std::string> login_urls;
  // Where a new version of the application itself is.
  std::string patch_url;
  std::string notice_url;
  // Base64 of a PatchNotice's JSON.
  std::string reboot_notice;
  std::string update_notice;
  // 1: a forced upgrade. 2: a suggested one.
  int ret = 0;
  std::vector<std::string> func_switch;
  std::string suggest_text;
  PatchNotice rebootNotice;
  PatchNotice updateNotice;
  std::optional<PingInfo> ping_config;

  // Reads a reply and normalises it: afterwards none of the three address lists is empty, and the
  // notices are decoded. A bad notice is logged and left empty; any other fault throws JsonError.
  [[nodiscard]] static PatchInfo Parse(std::string_view json);

  [[nodiscard]] bool HasSwitch(std::string_view name) const;
  // As JSON.
  [[nodiscard]] std::string ToString() const;
};

// Turns each "\/" of an address into "/". Patcher::ParseUrl offers this to other code.
[[nodiscard]] std::string UnescapeUrl(std::string_view url);
[[nodiscard]] std::vector<std::string> UnescapeUrl(std::vector<std::string> urls);
