#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/hotfix/entry_binding.h"
#include "platform/tasks/task.h"

namespace FrameWork {

// Launches game logic that is part of the running application already, as in PC builds and in the
// editor. It stands in for HotfixLoader. Main thread only.
class PCLoader {
 public:
  // The launch parameters, which only SetEntry's log line shows.
  static inline std::optional<std::vector<std::string>> urlParams;

  // Names the entry type for the rest of the process, so that it is not searched for. It keeps a
  // copy, so a type described for the call may go with it.
  static void SetEntry(core::Type entryType);

  // Null when the type has no such static method.
  [[nodiscard]] const core::Method* GetMethod(const core::Type& type,
                                              std::string_view method) const;

  // Binds, launches and waits, as Launch does, without an assembly. Ends with true once the launch
  // is done, whatever its result, and with false when no loaded assembly has the entry type.
  tasks::Task<bool> LoadEntries(EntryCallback entryCallback);

  void Dispose() {}

 private:
  struct Entry {
    core::Type type;
    // The name of the assembly that holds it.
    std::string module;
  };

  // The first loaded assembly's.
  [[nodiscard]] static std::optional<Entry> FindEntry();

  static inline std::optional<Entry> _entry;
};

}  // namespace FrameWork
