/*
 * Registers fuzz targets for what an update reads and keeps: the version reply, the tip file, the
 * package manifest and the key-value store. A reader may refuse its input with the error named in
 * Allowing. For the reply and the manifest, Expect also tests what an accepted input must hold; it
 * aborts and does not throw, so no Allowing around it can hide the failure.
 */
#include <filesystem>

#include "launch/version/patch_info.h"
#include "launch/version/tip_config.h"
#include "platform/codec/digest.h"
#include "platform/core/format.h"
#include "platform/core/json.h"
#include "platform/engine/key_value_store.h"
#include "platform/packages/manifest.h"
#include "target.h"

namespace {

using core::AsText;
using core::ByteView;
using Seeds = std::vector<std::string>;

const fuzz::Target kVersionReply(
    "version-reply",
    [] {
      PatchInfo reply{.res_urls = {"http:\\/\\/a"},
                      .reboot_notice = "eyJidG4yVHlwZSI6Mn0=",
                      .ping_config = PingInfo()};
      return Seeds{reply.ToString()};
    },
    [](ByteView bytes) {
      fuzz::Allowing<core::JsonError>([&] {
        const PatchInfo reply = PatchInfo::Parse(AsText(bytes));
        // A reply that parses must have at least one address and must be able to write itself out
        // again.
        fuzz::Expect(!reply.res_urls.empty() && !reply.ToString().empty());
      });
    });

// The seed defines tip 26, the one that is formatted below, with a placeholder for each of the
// four arguments.
const fuzz::Target kTipFile(
    "tip-file", [] { return Seeds{"26|{0,-4}/{1:00} {2:f1} {{{3:X2}}}\r\n+3|a|b\n"}; },
    [](ByteView bytes) {
      Patch::Config::TipConfig tips;
      // Stands outside Allowing, so an exception from merging is a finding. Only the formatting
      // may refuse.
      tips.Merge(AsText(bytes));
      fuzz::Allowing<core::FormatError>(
          [&] { (void)core::Format(tips.GetStr(26), 1, -2, 0.5f, "4"); });
    });

// What stands behind the signature: even a signed manifest must not name a path, nor an asset that
// could lie outside its folder.
const fuzz::Target kManifest(
    "manifest",
    [] {
      const std::string digest = '"' + std::string(64, 'a') + '"';
      return Seeds{
          R"({"format":1,"package":"P","version":"1","bundles":[{"name":"b","size":1,"sha256":)" +
          digest + R"(,"crc":2,"contentSha256":)" + digest +
          R"(,"contentCrc":3,"tags":["Core"],"assets":["a"]}]})"};
    },
    [](ByteView bytes) {
      // The key is fixed, and mutated bytes will hardly ever match it. Parse therefore gets the
      // same bytes directly, so that the checks below are reached without a signature.
      fuzz::Allowing<core::FormatError>(
          [&] { (void)packages::Manifest::Open(bytes, core::Bytes(32, 1)); });
      fuzz::Allowing<core::FormatError>([&] {
        const auto manifest = packages::Manifest::Parse(AsText(bytes));
        for (const auto& bundle : manifest.bundles()) {
          fuzz::Expect(bundle.size >= 0 &&
                       bundle.fileName.find_first_of("/\\") == std::string::npos);
          for (const std::string& location : bundle.assets) {
            const std::filesystem::path path(location);
            // "a/../b" fails because its normal form is "b". "../b" is already in normal form, so
            // its first part is tested by itself.
            fuzz::Expect(path.is_relative() && path.lexically_normal() == path &&
                         *path.begin() != ".." &&
                         location.find_first_of(std::string_view("\\\0", 2)) == std::string::npos);
          }
        }
      });
    });

// The checksum is added here, since no mutation would hit it.
const fuzz::Target kKeyValueStore(
    "key-value-store",
    [] {
      const core::Bytes file =
          engine::KeyValueStore::Encode({{"a", 1}, {"b", 2.0f}, {"c", "text"}});
      // Leaves out the last four bytes, the checksum, since the run below puts one on.
      return Seeds{fuzz::ToText(ByteView(file).first(file.size() - 4))};
    },
    [](ByteView bytes) {
      core::Bytes file(bytes.begin(), bytes.end());
      // Appends the lowest byte first: a checksum of 0x11223344 becomes 44 33 22 11.
      for (int shift = 0; shift < 32; shift += 8)
        file.push_back(codec::Crc32(bytes) >> shift & 0xFF);
      // The bare input tests the refusal, and the one with its checksum gets to the decoding
      // behind it.
      for (const ByteView input : {bytes, ByteView(file)}) {
        fuzz::Allowing<core::FormatError>([&] { (void)engine::KeyValueStore::Decode(input); });
      }
    });

}  // namespace
