/*
 * Keeps the layer masks and the multi-touch switch in one object built on first use; the MD5 and
 * time helpers share no state with it. The mask accessors return references into that object, so
 * later callers see a changed mask, but it is never stored. The multi-touch switch starts from the
 * key-value store, and its setter updates both.
 */
#include "foundation/settings/game_settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <istream>

#include "foundation/settings/cache_util.h"
#include "platform/codec/digest.h"
#include "platform/core/error.h"
#include "platform/engine/layers.h"

namespace {

constexpr std::string_view kMultiTouchKey = "enableMultiTouch";

// The mask keeps the shift within 0 to 31: layer 5 gives 32, and -1 gives bit 31.
int LayerMask(std::string_view name) { return 1 << (engine::LayerNumber(name) & 31); }

struct Fields {
  int layerUI = LayerMask("UI");
  int groundLayerMask = LayerMask("Background");
  int petLayerMask = LayerMask("Pet");
  int petRTLayerMask = LayerMask("PetRT");
  bool enableMultiTouch = CacheUtil::GetInt(kMultiTouchKey) > 0;
};

Fields& TheFields() {
  static Fields fields;
  return fields;
}

}  // namespace

int& GameSettings::layerUI() { return TheFields().layerUI; }
int& GameSettings::groundLayerMask() { return TheFields().groundLayerMask; }
int& GameSettings::petLayerMask() { return TheFields().petLayerMask; }
int& GameSettings::petRTLayerMask() { return TheFields().petRTLayerMask; }

bool GameSettings::enableMultiTouch() { return TheFields().enableMultiTouch; }

void GameSettings::setEnableMultiTouch(bool enabled) {
  TheFields().enableMultiTouch = enabled;
  CacheUtil::SetInt(kMultiTouchKey, enabled ? 1 : 0);
  CacheUtil::Save();
}

std::string GameSettings::Md5(core::ByteView data) { return codec::Md5(data); }

std::string GameSettings::Md5(std::string_view input) { return Md5(core::AsBytes(input)); }

std::string GameSettings::Md5(std::istream& stream) {
  codec::Hasher hasher(codec::Hasher::Algorithm::Md5);
  std::string piece(64 * 1024, '\0');
  while (stream) {
    stream.read(piece.data(), std::ssize(piece));
    hasher.Add(core::AsBytes(piece).first(stream.gcount()));
  }
  if (stream.bad() || !stream.eof()) throw core::IoError("The stream cannot be read");
  // The read that met the end left the eof and fail bits set, which would make the caller's next
  // read fail.
  stream.clear();
  return hasher.Finish();
}

int GameSettings::SecondsToMs(float seconds) {
  const float milliseconds = seconds * 1000;
  if (std::isnan(milliseconds)) return 0;
  // Clamped as double because float cannot hold INT_MAX exactly: 10,000,000 seconds become 1e10
  // and then 2147483647, where a bare cast would be undefined.
  return static_cast<int>(std::clamp<double>(milliseconds, INT_MIN, INT_MAX));
}
