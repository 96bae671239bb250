#pragma once

#include <string>

namespace engine {

// Has the main thread call `method` with `text` at the beginning of the next frame, on every
// component of the active object of that name whose registered type has such a method. Any thread
// may post. A message that nobody receives is logged, without its text.
void PostMessage(std::string objectName, std::string method, std::string text);

}  // namespace engine
