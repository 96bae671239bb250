#include "platform/packages/bundle_draft.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The next drafts' names are known: each test runs in a process of its own.
TEST(BundleDraft, NeitherFollowsNorReusesWhatStandsAtItsName) {
  const TempFolder folder;
  const TempFolder outside;
  WriteText(outside / "victim", "outside");
  const std::string draft = "draft-" + std::to_string(getpid()) + "-";
  fs::create_symlink(outside / "victim", folder / (draft + "1"));
  fs::create_symlink(outside / "made", folder / (draft + "2"));

  const std::string bytes = "bundle";
  const packages::BundleInfo bundle{.fileName = "a.rawfile",
                                    .size = std::ssize(bytes),
                                    .sha256 = codec::Sha256(core::AsBytes(bytes))};
  std::vector<std::unique_ptr<packages::BundleDraft>> drafts;
  drafts.push_back(std::make_unique<packages::BundleDraft>(folder.path(), bundle));
  drafts.front()->Append(core::AsBytes(bytes));
  drafts.front()->Verify();
  packages::BundleDraft::Commit(drafts);

  EXPECT_EQ(ReadText(folder / "a.rawfile"), bytes);
  EXPECT_EQ(ReadText(outside / "victim"), "outside");
  EXPECT_FALSE(fs::exists(outside / "made"));
}

}  // namespace
