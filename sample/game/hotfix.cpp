/*
 * Adds the last part to the chain of descriptions, as in "Combat 3, Hotfix 3", and gives out the
 * release as a number too.
 */
#include "game/releases.h"

std::string sample::DescribeHotfix() {
  return DescribeCombat() + ", Hotfix " + std::to_string(SAMPLE_RELEASE);
}

int sample::HotfixRelease() { return SAMPLE_RELEASE; }
