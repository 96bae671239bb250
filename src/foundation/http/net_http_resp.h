#pragma once

#include <optional>
#include <string>

#include "platform/core/json.h"

namespace Network {

// The outcome of an HTTP request: a response text or a failure text.
struct NetHttpResp {
  bool successed = false;
  std::optional<std::string> errMsg;
  std::optional<std::string> respText;

  [[nodiscard]] static NetHttpResp Successed(std::string text) {
    return {true, std::nullopt, std::move(text)};
  }
  [[nodiscard]] static NetHttpResp Faild(std::string errMsg) {
    return {false, std::move(errMsg), std::nullopt};
  }

  [[nodiscard]] core::Json ToJson() const;
};

}  // namespace Network
