#pragma once

namespace core {

// A small number that names the calling thread for the life of the process. Never 0.
[[nodiscard]] int CurrentThreadId();

}  // namespace core
