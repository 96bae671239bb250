#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/geometry.h"

// Constants and switches that the game logic shares. Main thread only.
class GameSettings {
 public:
  static constexpr bool DebugMode = false;
  static constexpr bool ConfigDebugMode = false;
  static constexpr std::string_view Shader_Tint_Color = "_Color";
  static constexpr bool useCompressedPack = false;
  static constexpr float BattleCardUnselectTime = 0.5f;
  static constexpr float BattleCardUndragTime = 0.5f;
  static constexpr float BattleCardDragMoveDis = 0.2f;
  static constexpr float BattleCardDragDis = 0.05f;
  static constexpr float BattleCardMoveDuration = 0.05f;
  static constexpr float PressDisplayDelay = 0.3f;
  static constexpr float DragThreshold = 1.0f;
  static inline const core::Vector3 effectOffset{0, 0.01f, 0};

  // Writable masks of the layers "UI", "Background", "Pet" and "PetRT", looked up together at the
  // first use. A layer that the project lacks has bit 31.
  static int& layerUI();
  static int& groundLayerMask();
  static int& petLayerMask();
  static int& petRTLayerMask();

  // Setting it saves the persistent keys at once.
  [[nodiscard]] static bool enableMultiTouch();
  static void setEnableMultiTouch(bool enabled);

  // 32 lower-case hexadecimal digits.
  [[nodiscard]] static std::string Md5(core::ByteView data);
  [[nodiscard]] static std::string Md5(std::string_view input);
  // From the stream's position to its end. Throws IoError when the stream cannot be read.
  [[nodiscard]] static std::string Md5(std::istream& stream);

  // Truncates toward zero. What does not fit gives the nearest int, and not-a-number gives 0.
  [[nodiscard]] static int SecondsToMs(float seconds);
};
