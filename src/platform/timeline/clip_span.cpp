/*
 * Works out when a clip plays and how its weight rises and falls. The constructor starts from the
 * clip's own eases, lets overlaps with neighbours replace them, and may extend the playing time of
 * a clip that holds.
 */
#include "platform/timeline/clip_span.h"

#include <algorithm>
#include <limits>

namespace timeline {
namespace {

ClipCaps CapsOf(const TimelineClip& clip) {
  return clip.asset ? clip.asset->clipCaps() : ClipCaps();
}

// How long the end of one clip overlaps the start of a later one, if both can blend.
double CrossFade(const TimelineClip& earlier, const TimelineClip& later) {
  // The strict comparison of starts keeps a clip from fading with itself. Clips at 0 to 4 and 3 to
  // 6 overlap by 1 second, so at 3.25 they weigh 0.75 and 0.25.
  const bool fades = earlier.start < later.start && earlier.end() <= later.end() &&
                     CapsOf(earlier).blending && CapsOf(later).blending;
  return fades ? std::max(0.0, earlier.end() - later.start) : 0;
}

double Ramp(double distance, double length) {
  return length > 0 ? std::clamp(distance / length, 0.0, 1.0) : 1;
}

}  // namespace

ClipSpan::ClipSpan(const TimelineClip& clip, std::span<const TimelineClip> track)
    : _start(clip.start), _end(clip.end()), _playsUntil(clip.end()) {
  const ClipCaps caps = CapsOf(clip);
  if (caps.blending) {
    _blendIn = clip.easeIn;
    _blendOut = clip.easeOut;
  }
  double nextStart = std::numeric_limits<double>::infinity();
  for (const TimelineClip& other : track) {
    if (const double fade = CrossFade(other, clip); fade > 0) _blendIn = fade;
    if (const double fade = CrossFade(clip, other); fade > 0) _blendOut = fade;
    if (other.start > clip.start) nextStart = std::min(nextStart, other.start);
  }
  // Holds until the next later start, or without end if there is none. The maximum keeps an
  // overlapping neighbour from cutting the clip short.
  if (caps.extrapolation && clip.holdsAfterEnd) _playsUntil = std::max(_end, nextStart);
}

float ClipSpan::WeightAt(double time) const {
  if (!Contains(time)) return 0;
  return static_cast<float>(Ramp(time - _start, _blendIn) * Ramp(_end - time, _blendOut));
}

}  // namespace timeline
