#pragma once

#include <string_view>

#include "launch/hotfix/game_entry.h"
#include "platform/core/delegate.h"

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

}  // namespace FrameWork
