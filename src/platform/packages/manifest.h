#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/engine/settings.h"

namespace packages {

// The setting that holds the publisher's Ed25519 public key, in Base64.
inline constexpr const char* kPublicKeySetting = engine::Settings::kPublicKey;

struct BundleInfo {
  std::string name;
  std::string fileName;
  // Of the file as it is stored.
  std::int64_t size = 0;
  std::string sha256;
  std::uint32_t crc = 0;
  // Of its content, once it is descrambled.
  std::string contentSha256;
  std::uint32_t contentCrc = 0;

  std::vector<std::string> tags;
  std::vector<std::string> assets;

  // `crc` as the built-in query gets it.
  [[nodiscard]] std::string CrcText() const;
};

// One version of a package: its bundles, and which asset lies in which. Immutable.
class Manifest {
 public:
  static constexpr int kFormat = 1;

  // What one manifest may ask for, far beyond any game, so that a client never has to plan or hold
  // more: bundles, assets of all bundles, and the bytes of all bundles.
  static constexpr std::size_t kMaxBundles = 100'000;
  static constexpr std::size_t kMaxAssets = 200'000;
  static constexpr std::int64_t kMaxTotalSize = std::int64_t{1} << 40;
  // The signed file of such a manifest, as the host sends it and the device keeps it.
  static constexpr std::size_t kMaxFileSize = 64 * 1024 * 1024;

  // Throws FormatError when two bundles claim one location.
  Manifest(std::string package, std::string version, std::vector<BundleInfo> bundles);
  Manifest(Manifest&&) = default;

  // Reads a manifest file, and nothing of it before its signature has been verified. Throws
  // FormatError.
  [[nodiscard]] static Manifest Open(core::ByteView file, core::ByteView publicKey);
  // Reads what the signature covers, and refuses it whole unless every name, tag and asset path is
  // valid and it stays within the limits. keel-pack applies the same to what it signs. Throws
  // FormatError.
  [[nodiscard]] static Manifest Parse(std::string_view body);

  // These throw FormatError for another package's or version's manifest.
  void ExpectPackage(const std::string& package) const;
  void ExpectVersion(const std::string& version) const;

  [[nodiscard]] const std::string& version() const { return _version; }
  [[nodiscard]] const std::vector<BundleInfo>& bundles() const { return _bundles; }

  // Null for a location that the package does not have.
  [[nodiscard]] const BundleInfo* BundleOf(std::string_view location) const;

 private:
  std::string _package;
  std::string _version;
  std::vector<BundleInfo> _bundles;
  // Points into `_bundles`.
  std::unordered_map<std::string_view, const BundleInfo*> _bundleByLocation;
};

}  // namespace packages
