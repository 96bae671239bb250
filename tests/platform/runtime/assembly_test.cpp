/*
 * Loads prebuilt assembly images from disk and checks which are accepted, which are refused and
 * with what message. Most checks go through RefusalOf, which turns either outcome into text, and
 * LoadedNames, which shows that refused code left no entry behind. Loaded assemblies are state
 * shared by the whole process, and one name can hold only one code, so each Assembly test needs a
 * process where no other has loaded anything. The last two tests cover the header check and the
 * metadata registry directly.
 */
#include "platform/runtime/assembly.h"

#include <elf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/file.h"
#include "platform/runtime/metadata.h"
#include "platform/runtime/shared_object.h"

namespace {

using runtime::Assembly;
using testing::ElementsAre;
using testing::HasSubstr;

core::Bytes Image(const std::string& name) {
  return core::ReadFile(KEEL_TEST_ASSEMBLIES "/" + name + ".dll.bytes");
}

// Success also returns text, so a test that expects a refusal fails with the loaded name in its
// message. Only LoadError is caught; any other exception reaches the test and fails it.
std::string RefusalOf(core::ByteView image) {
  try {
    return "loaded " + Assembly::Load(image).name();
  } catch (const runtime::LoadError& error) {
    return error.what();
  }
}

std::vector<std::string> LoadedNames() {
  std::vector<std::string> names;
  for (const Assembly* assembly : Assembly::Loaded()) names.push_back(assembly->name());
  return names;
}

TEST(Assembly, CallsTheOneLoadedBeforeItAndThrowsToItsCaller) {
  const Assembly& base = Assembly::Load(Image("other/Base"));
  const core::Type* type = Assembly::Load(Image("Dependent")).FindType("Dependent");
  ASSERT_TRUE(type);

  // Number returns 10 * BaseNumber(), so 20 means that the call reached the build in other/Base,
  // whose NUMBER is 2.
  EXPECT_EQ(type->FindStaticMethod("Number")->AsDelegate<int()>()(), 20);
  EXPECT_THROW(type->FindStaticMethod("Fail")->Invoke(nullptr, {}), core::InvalidOperationError);
  EXPECT_EQ(core::Type::Find("Dependent,Dependent"), type);
  EXPECT_FALSE(base.FindType("Dependent"));
  EXPECT_THAT(LoadedNames(), ElementsAre("Application", "Base", "Dependent"));
}

TEST(Assembly, OneNameHasOneCodeWhicheverThreadLoadsIt) {
  const core::Bytes image = Image("Base");
  // Each thread writes its own slot, so the array needs no lock.
  std::array<const Assembly*, 4> results{};
  {
    // The inner scope makes the threads join before the results are read.
    std::vector<std::jthread> threads;
    for (auto& result : results) threads.emplace_back([&] { result = &Assembly::Load(image); });
  }
  // All four pointers must equal the newest entry: one thread loads the code and the others get
  // the same object.
  EXPECT_THAT(results, testing::Each(Assembly::Loaded().back()));
  EXPECT_EQ(RefusalOf(Image("other/Base")), "Other code is already loaded under the name Base");
  EXPECT_THAT(LoadedNames(), ElementsAre("Application", "Base"));
}

TEST(Assembly, LoadsOnceItsMissingDependencyHasArrived) {
  // The message must name the file that is needed. The failed attempt must also leave nothing
  // behind that would block the retry below.
  EXPECT_THAT(RefusalOf(Image("Dependent")), HasSubstr("Base.dll.bytes"));
  Assembly::Load(Image("Base"));
  EXPECT_EQ(RefusalOf(Image("Dependent")), "loaded Dependent");
}

TEST(Assembly, RefusesFaultyCodeWithTheSameReasonEachTime) {
  Assembly::Load(Image("Base"));
  // The first element is a full std::pair so that the list has an element type; the rest can then
  // be plain braces.
  for (const auto& [name, reason] : {std::pair("NoEntry", "no visible entry point"),
                                     {"HiddenEntry", "without -fvisibility=hidden"},
                                     {"NoSymbol", "Nowhere"},
                                     {"Throwing", "no types today"},
                                     {"Newer", "interface version 2, not 1"}}) {
    EXPECT_THAT(RefusalOf(Image(name)), HasSubstr(reason));
    // A second attempt must fail afresh, not find a half-loaded library from the first and accept
    // it.
    EXPECT_THAT(RefusalOf(Image(name)), HasSubstr(reason));
  }
  EXPECT_THAT(LoadedNames(), ElementsAre("Application", "Base"));
  EXPECT_EQ(RefusalOf(Image("Hidden")), "loaded Hidden");
}

TEST(Assembly, RefusesWhatIsNoWholeSharedObjectForThisMachine) {
  const core::Bytes image = Image("Base");
  // Overwrites a single byte of a copy. For a two-byte header field that is the low byte on a
  // little-endian machine, which is enough for small values such as ET_EXEC.
  const auto changed = [&](std::size_t offset, std::uint8_t value) {
    core::Bytes bytes = image;
    bytes[offset] = value;
    return bytes;
  };
  EXPECT_THAT(RefusalOf({}), HasSubstr("not a shared object"));
  EXPECT_THAT(RefusalOf(core::AsBytes("<html>")), HasSubstr("not a shared object"));
  EXPECT_THAT(RefusalOf(changed(offsetof(Elf64_Ehdr, e_type), ET_EXEC)), HasSubstr("not a shared"));
  EXPECT_THAT(RefusalOf(changed(EI_CLASS, ELFCLASS32)), HasSubstr("another machine"));
  EXPECT_THAT(RefusalOf(changed(offsetof(Elf64_Ehdr, e_machine), EM_MIPS)),
              HasSubstr("another machine"));

  // More than SELFMAG bytes always remain, so the magic number survives and the refusal has to be
  // about length. The odd stride puts the cuts at every alignment.
  for (std::size_t lost = 1; lost < image.size() - SELFMAG; lost += 61) {
    ASSERT_THAT(RefusalOf(std::span(image).first(image.size() - lost)), HasSubstr("truncated"));
  }
  // Without a section table, only the segments can tell.
  const core::Bytes stripped = changed(offsetof(Elf64_Ehdr, e_shnum), 0);
  core::Bytes cut(stripped.begin(), stripped.begin() + 4096);
  // The section table offset is eight bytes wide, so it is cleared whole here, not through
  // changed().
  std::fill_n(&cut[offsetof(Elf64_Ehdr, e_shoff)], sizeof(Elf64_Off), 0);
  EXPECT_THAT(RefusalOf(cut), HasSubstr("truncated"));
}

TEST(SharedObject, TheCheckStaysWithinBytesWhoseHeadersLie) {
  core::Bytes image = Image("Base");
  ASSERT_EQ(runtime::CheckSharedObject(image), "Base.dll.bytes");
  int refusals = 0;
  // One byte at a time becomes 0xFF, which turns offsets and sizes in the headers into huge
  // values, and is then restored so that faults never add up.
  for (std::uint8_t& byte : std::span(image).first(1024)) {
    const std::uint8_t original = std::exchange(byte, 0xFF);
    try {
      std::ignore = runtime::CheckSharedObject(image);
    } catch (const core::FormatError&) {
      ++refusals;
    }
    byte = original;
  }
  // Many bytes carry nothing that the check looks at, so some changes are accepted. The lower
  // bound shows that the loop did reach the fields that matter.
  EXPECT_GT(refusals, 50);
}

TEST(Metadata, RecordsEachGoodImageOnceFromAnyThread) {
  constexpr auto kMode = runtime::MetadataMode::SuperSet;
  {
    std::vector<std::jthread> threads;
    for (const char* content : {"a", "b", "a", ""}) {
      threads.emplace_back([=] {
        const std::string image = std::string(runtime::kMetadataHeader) + content;
        EXPECT_EQ(runtime::RegisterMetadata(core::AsBytes(image), kMode), runtime::LoadCode::Ok);
      });
    }
  }
  for (const char* bad : {"", "keel-metadata 1", "keel-metadata 2\n"}) {
    EXPECT_NE(runtime::RegisterMetadata(core::AsBytes(bad), kMode), runtime::LoadCode::Ok);
  }
  // Four good images leave three entries: "a" is sent twice and counts once, while the header with
  // no content counts as an image. The bad ones add none.
  EXPECT_EQ(runtime::RegisteredMetadata().size(), 3);
}

}  // namespace
