/*
 * Plants links under names that begin with "draft-", then takes a bundle through append, verify
 * and commit in that folder, and checks that its bytes arrive and nothing outside changes.
 */
#include "platform/packages/bundle_draft.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/planted_links.h"

namespace {

TEST(BundleDraft, NeitherFollowsNorReusesWhatStandsAtItsName) {
  const TempFolder folder;
  const PlantedLinks links(folder.path(), "draft-");

  const std::string bytes = "bundle";
  // Size and hash are taken from the same bytes, so Verify has a match.
  const packages::BundleInfo bundle{.fileName = "a.rawfile",
                                    .size = std::ssize(bytes),
                                    .sha256 = codec::Sha256(core::AsBytes(bytes))};
  std::vector<std::unique_ptr<packages::BundleDraft>> drafts;
  drafts.push_back(std::make_unique<packages::BundleDraft>(folder.path(), bundle));
  drafts.front()->Append(core::AsBytes(bytes));
  drafts.front()->Verify();
  packages::BundleDraft::Commit(drafts);

  EXPECT_EQ(ReadText(folder / "a.rawfile"), bytes);
  EXPECT_TRUE(links.outsideIsUntouched());
}

}  // namespace
