#include "launch/version/patch_info.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/codec/text_encoding.h"
#include "platform/core/format.h"
#include "platform/core/json.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"

namespace {

using core::Json;

// Each record lists its members once, for reading and for writing.
template <class Record>
void ForEachMember(Record& record, auto visit) {
  using Plain = std::remove_const_t<Record>;
  if constexpr (std::same_as<Plain, PingInfo>) {
    visit("host", record.host);
    visit("port", record.port);
  } else if constexpr (std::same_as<Plain, PatchNotice>) {
    visit("title", record.title);
    visit("content", record.content);
    visit("btn1", record.btn1);
    visit("btn2", record.btn2);
    visit("btn2Type", record.btn2Type);
  } else {
    visit("status", record.status);
    visit("main_ver", record.main_ver);
    visit("sub_ver", record.sub_ver);
    visit("res_ver", record.res_ver);
    visit("res_url", record.res_url);
    visit("res_urls", record.res_urls);
    visit("cg_urls", record.cg_urls);
    visit("login_url", record.login_url);
    visit("login_urls", record.login_urls);
    visit("patch_url", record.patch_url);
    visit("notice_url", record.notice_url);
    visit("reboot_notice", record.reboot_notice);
    visit("update_notice", record.update_notice);
    visit("ret", record.ret);
    visit("func_switch", record.func_switch);
    visit("suggest_text", record.suggest_text);
    visit("rebootNotice", record.rebootNotice);
    visit("updateNotice", record.updateNotice);
    visit("ping_config", record.ping_config);
  }
}

// What a member holds, for a message that must not quote the value itself.
std::string KindOf(const Json& json) {
  if (json.is_number_integer()) return "an integer";
  if (json.is_number_float()) return "a number with a decimal point or an exponent";
  if (json.is_boolean()) return "a boolean";
  if (json.is_null()) return "null";
  if (json.is_string()) return "a string";
  if (json.is_array()) return "an array";
  return "an object";
}

template <class T>
std::string ExpectedKind() {
  if constexpr (std::integral<T>) {
    return core::Format("an integer from {0} to {1}", std::numeric_limits<T>::min(),
                        std::numeric_limits<T>::max());
  } else if constexpr (std::same_as<T, std::string>) {
    return "a string";
  } else if constexpr (std::same_as<T, std::vector<std::string>>) {
    return "an array of strings";
  } else {
    return "an object";
  }
}

template <class T>
T Read(const Json& json, std::string_view key) {
  const auto expect = [&](bool holds) {
    if (!holds) {
      const bool isOutOfRange = std::integral<T> && json.is_number_integer();
      throw core::JsonError(core::Format("{0} should be {1}, not {2}", key, ExpectedKind<T>(),
                                         isOutOfRange ? "one outside that range" : KindOf(json)));
    }
  };
  if constexpr (std::integral<T>) {
    expect(json.is_number_unsigned()
               ? std::in_range<T>(json.get<std::uint64_t>())
               : json.is_number_integer() && std::in_range<T>(json.get<std::int64_t>()));
    return json.get<T>();
  } else if constexpr (std::same_as<T, std::string>) {
    expect(json.is_string());
    return json.get<T>();
  } else if constexpr (std::same_as<T, std::vector<std::string>>) {
    expect(json.is_array());
    T list;
    for (std::size_t index = 0; index < json.size(); ++index) {
      const Json& item = json[index];
      // A null address cannot be used, but a null switch is merely no switch.
      if (item.is_null() && key == "func_switch") continue;
      list.push_back(Read<std::string>(item, core::Format("{0}[{1}]", key, index)));
    }
    return list;
  } else if constexpr (std::same_as<T, std::optional<PingInfo>>) {
    return Read<PingInfo>(json, key);
  } else {
    expect(json.is_object());
    T record;
    ForEachMember(record, [&]<class Member>(const char* name, Member& member) {
      const auto found = json.find(name);
      if (found == json.end() || (found->is_null() && !std::integral<Member>)) return;
      member = Read<Member>(*found, name);
    });
    return record;
  }
}

template <class T>
Json Write(const T& value) {
  if constexpr (std::same_as<T, std::optional<PingInfo>>) {
    return value ? Write(*value) : Json();
  } else if constexpr (std::is_aggregate_v<T>) {
    Json object = Json::object();
    ForEachMember(value,
                  [&](const char* name, const auto& member) { object[name] = Write(member); });
    return object;
  } else {
    return value;
  }
}

PatchNotice DecodeNotice(std::string_view base64) {
  PatchNotice notice;
  if (base64.empty()) return notice;
  engine::Guarded([&] {
    notice =
        Read<PatchNotice>(core::ParseJson(core::AsText(codec::FromBase64(base64))), "The notice");
  });
  return notice;
}

}  // namespace

std::string PatchNotice::ToString() const { return core::WriteJson(Write(*this)); }

PatchInfo PatchInfo::Parse(std::string_view json) {
  auto info = Read<PatchInfo>(core::ParseJson(json), "The reply");
  info.res_urls = UnescapeUrl(info.res_urls);
  info.cg_urls = UnescapeUrl(info.cg_urls);
  info.patch_url = UnescapeUrl(info.patch_url);
  info.login_urls = UnescapeUrl(info.login_urls);
  info.notice_url = UnescapeUrl(info.notice_url);
  if (info.login_urls.empty()) info.login_urls = {info.login_url};
  if (info.res_urls.empty()) info.res_urls = {info.res_url};
  if (info.cg_urls.empty()) info.cg_urls = info.res_urls;
  info.rebootNotice = DecodeNotice(info.reboot_notice);
  info.updateNotice = DecodeNotice(info.update_notice);
  return info;
}

bool PatchInfo::HasSwitch(std::string_view name) const {
  return std::ranges::find(func_switch, name) != func_switch.end();
}

std::string PatchInfo::ToString() const { return core::WriteJson(Write(*this)); }

std::string UnescapeUrl(std::string_view url) { return core::ReplaceAll(url, "\\/", "/"); }

std::vector<std::string> UnescapeUrl(std::vector<std::string> urls) {
  for (std::string& url : urls) url = UnescapeUrl(url);
  return urls;
}
