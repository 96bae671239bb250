#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/awaitables/async_complete_operation.h"
#include "platform/core/type_builder.h"
#include "platform/runtime/assembly.h"
#include "platform/runtime/assembly_entry.h"

// The contract between Keel and the game logic. This is the one header that a game's entry needs:
//
//   struct HotfixEngine {
//     static FrameWork::LaunchRecord LaunchGame(const runtime::Assembly* assembly);
//     static void Update();
//     static void LateUpdate();
//     static void OnPauseStateChanged(bool paused);
//     static void Destroy();
//   };
//
//   KEEL_ASSEMBLY(types) { types.Add(FrameWork::DescribeEntry<HotfixEngine>()); }
namespace FrameWork {

inline constexpr std::string_view kEntryTypeName = "HotfixEngine";

// The game logic completes it when its launch is done.
using LaunchRecord = std::shared_ptr<AsyncCompleteOperation<bool>>;

template <class Entry>
[[nodiscard]] core::Type DescribeEntry() {
  return core::TypeBuilder<Entry>(std::string(kEntryTypeName))
      .Method("LaunchGame", &Entry::LaunchGame)
      .Method("Update", &Entry::Update)
      .Method("LateUpdate", &Entry::LateUpdate)
      .Method("OnPauseStateChanged", &Entry::OnPauseStateChanged)
      .Method("Destroy", &Entry::Destroy);
}

}  // namespace FrameWork
