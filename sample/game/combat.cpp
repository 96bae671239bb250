/*
 * Adds this part's release to the text of DescribeDataBase, and declares an assembly without
 * types.
 */
#include "game/releases.h"
#include "platform/runtime/assembly_entry.h"

std::string sample::DescribeCombat() {
  return DescribeDataBase() + ", Combat " + std::to_string(SAMPLE_RELEASE);
}

KEEL_ASSEMBLY(types) {}
