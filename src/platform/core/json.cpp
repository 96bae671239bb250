#include "platform/core/json.h"

#include <nlohmann/json.hpp>

namespace core {
namespace {

void CheckShape(std::string_view text) {
  // The parser would take a zero byte for the end, and accept whatever follows it.
  if (text.find('\0') != std::string_view::npos) throw JsonError("JSON holds a zero byte");

  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size() && depth >= 0; ++i) {
    const char character = text[i];
    if (character == '"') {
      inString = !inString;
    } else if (inString) {
      if (character == '\\') ++i;
    } else if (character == '[' || character == '{') {
      if (++depth > kMaxJsonDepth) throw JsonError("JSON is nested too deeply");
    } else if (character == ']' || character == '}') {
      --depth;
    }
  }
}

}  // namespace

Json ParseJson(std::string_view text) {
  CheckShape(text);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    throw JsonError("Not valid JSON at byte " + std::to_string(error.byte));
  } catch (const Json::out_of_range&) {
    throw JsonError("JSON holds a number that is out of range");
  }
}

std::string WriteJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace core
