#pragma once

#include <string_view>

#include "launch/hotfix/game_entry.h"
#include "platform/core/delegate.h"
#include "platform/tasks/task.h"

namespace FrameWork {

// Takes the game logic's update, late update, destroy and pause entries.
using EntryCallback =
    core::Action<core::Action<>, core::Action<>, core::Action<>, core::Action<bool>>;

// Gives the entry type's static method of a name, or null.
using EntryLookup = core::Delegate<const core::Method*(std::string_view)>;

// Hands the entries to `entryCallback`, if there is one, marks the game Initialized and calls its
// "LaunchGame". A missing `entryType`, or a method that is missing or of another shape, throws
// before any of that; a launch that returns no record throws too, and so does one that throws. Each
// error names `module`, the name of the assembly that should hold the entry, or that holds it.
// Main thread only.
[[nodiscard]] LaunchRecord BindAndLaunch(const core::Type* entryType, const EntryLookup& getMethod,
                                         const EntryCallback& entryCallback,
                                         const runtime::Assembly* assembly,
                                         std::string_view module);

// BindAndLaunch, and then a wait for the launch to complete its record; it gives the record's
// result. A launch whose coroutine throws never completes it, so the first error that nobody awaits
// of the coroutines that the launch starts, and that these start, is the launch's failure until the
// record is complete: the task throws it as the cause of an error that names `module`. Errors of
// Keel's own work meanwhile are not the game's. Main thread only.
tasks::Task<bool> Launch(const core::Type* entryType, EntryLookup getMethod,
                         EntryCallback entryCallback, const runtime::Assembly* assembly,
                         std::string module);

}  // namespace FrameWork
