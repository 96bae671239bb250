#include "platform/core/json.h"

#include <nlohmann/json.hpp>

#include <utility>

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

template <class Parse>
Json Parsed(std::string_view text, Parse parse) {
  CheckShape(text);
  try {
    return parse();
  } catch (const Json::parse_error& error) {
    throw JsonError("Not valid JSON at byte " + std::to_string(error.byte));
  } catch (const Json::out_of_range&) {
    throw JsonError("JSON holds a number that is out of range");
  }
}

}  // namespace

Json ParseJson(std::string_view text) {
  return Parsed(text, [text] { return Json::parse(text); });
}

Json ParseJsonList(std::string_view text, std::string_view listKey, std::size_t maxValues,
                   const Delegate<void(const Json&)>& take) {
  using Event = Json::parse_event_t;
  std::size_t values = 0;
  bool isInList = false;
  bool hadList = false;
  // The depth is that of the value's container: 1 for a member of the top object.
  const auto filter = [&](int depth, Event event, Json& parsed) {
    if (event == Event::key) {
      if (depth != 1) return true;
      isInList = parsed.get_ref<const std::string&>() == listKey;
      // Elsewhere the last of two equal keys holds, but both lists would be taken.
      if (isInList && std::exchange(hadList, true)) {
        throw JsonError("JSON holds the member " + std::string(listKey) + " twice");
      }
      return true;
    }
    if (event == Event::object_start || event == Event::array_start) return true;
    if (++values > maxValues) {
      throw JsonError("JSON holds more than " + std::to_string(maxValues) + " values");
    }
    if (depth != 2 || !isInList) return true;
    take(parsed);
    return false;
  };
  return Parsed(text, [&] { return Json::parse(text, filter); });
}

std::string WriteJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace core
