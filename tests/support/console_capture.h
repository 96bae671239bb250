/*
 * Collects console messages from construction to destruction and hands them out by type. Record
 * fills the list from the subscription, and the queries read it under the same mutex.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/console.h"

// Records the messages that any thread writes to the console.
class ConsoleCapture {
 public:
  using Messages = std::vector<std::string>;

  ConsoleCapture();

  [[nodiscard]] Messages infos() const { return Of({engine::LogType::Log}); }
  [[nodiscard]] Messages warnings() const { return Of({engine::LogType::Warning}); }
  [[nodiscard]] Messages errors() const { return Of({engine::LogType::Error}); }
  [[nodiscard]] Messages exceptions() const { return Of({engine::LogType::Exception}); }
  // Errors and exceptions.
  [[nodiscard]] Messages problems() const;
  [[nodiscard]] Messages all() const;

  void Clear();

 private:
  void Record(std::string_view message, std::string_view trace, engine::LogType type);
  [[nodiscard]] Messages Of(std::initializer_list<engine::LogType> types) const;

  // Mutable, so that the const queries can lock it.
  mutable std::mutex _mutex;
  std::vector<std::pair<engine::LogType, std::string>> _entries;
  // Declared last, so that it starts after the mutex and the list exist and ends before they are
  // destroyed.
  core::Subscription _subscription;
};
