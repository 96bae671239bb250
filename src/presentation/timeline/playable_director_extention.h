#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <span>
#include <vector>

#include "platform/timeline/playable_director.h"

// Lookups in a director's timeline, by a class or any derived from it: tracks in the order of the
// outputs, and within a track its clips in order. A director without a timeline has no tracks.
// Main thread only.
//
// The list forms append to `results`, whose elements may be of T or of a base of T.
class PlayableDirectorExtention {
 public:
  template <class T>
  using List = std::vector<std::shared_ptr<T>>;

  template <std::derived_from<timeline::TrackAsset> T>
  [[nodiscard]] static std::shared_ptr<T> GetTrack(const timeline::PlayableDirector& director) {
    for (const auto& track : Outputs(director)) {
      if (auto match = std::dynamic_pointer_cast<T>(track)) return match;
    }
    return nullptr;
  }

  template <std::derived_from<timeline::TrackAsset> T, class Element>
  static void GetTracks(const timeline::PlayableDirector& director, List<Element>& results) {
    for (const auto& track : Outputs(director)) AppendIf<T>(track, results);
  }

  template <std::derived_from<timeline::PlayableAsset> T>
  [[nodiscard]] static std::shared_ptr<T> GetClip(const timeline::PlayableDirector& director) {
    for (const auto& track : Outputs(director)) {
      for (const timeline::TimelineClip& clip : track->clips) {
        if (auto match = std::dynamic_pointer_cast<T>(clip.asset)) return match;
      }
    }
    return nullptr;
  }

  template <std::derived_from<timeline::PlayableAsset> T, class Element>
  static void GetClips(const timeline::PlayableDirector& director, List<Element>& results) {
    for (const auto& track : Outputs(director)) AppendClips<T>(*track, results);
  }

  // Each track, followed by its clips.
  template <std::derived_from<timeline::PlayableAsset> T, class Element>
  static void GetPlayable(const timeline::PlayableDirector& director, List<Element>& results) {
    for (const auto& track : Outputs(director)) {
      AppendIf<T>(track, results);
      AppendClips<T>(*track, results);
    }
  }

  // Muted tracks count only with `checkMute`: the default asks for a track that will play.
  template <std::derived_from<timeline::TrackAsset> T>
  [[nodiscard]] static bool HasTrack(const timeline::PlayableDirector& director,
                                     bool checkMute = false) {
    return std::ranges::any_of(Outputs(director), [&](const auto& track) {
      return std::dynamic_pointer_cast<T>(track) && (checkMute || !track->muted);
    });
  }

 private:
  static std::span<const std::shared_ptr<timeline::TrackAsset>> Outputs(
      const timeline::PlayableDirector& director) {
    if (!director.playableAsset()) return {};
    return director.playableAsset()->outputs;
  }

  template <class T, class Element>
  static void AppendIf(const std::shared_ptr<timeline::PlayableAsset>& asset,
                       List<Element>& results) {
    if (auto match = std::dynamic_pointer_cast<T>(asset)) results.push_back(std::move(match));
  }

  template <class T, class Element>
  static void AppendClips(const timeline::TrackAsset& track, List<Element>& results) {
    for (const timeline::TimelineClip& clip : track.clips) AppendIf<T>(clip.asset, results);
  }
};
