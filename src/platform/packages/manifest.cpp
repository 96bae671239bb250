/*
 * Turns a signed manifest file into a Manifest that finds bundles by asset location. Open splits
 * the signature line from the body, verifies the body's bytes and only then passes them to Parse.
 * There each bundle object goes through ParseBundle into a BundleList while the JSON is still
 * being read, and the constructor indexes the finished list. A value that breaks a rule throws, so
 * a manifest is read whole or not at all.
 */
#include "platform/packages/manifest.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <utility>

#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/format.h"
#include "platform/core/json.h"
#include "platform/core/text.h"
#include "platform/packages/file_names.h"

namespace packages {
namespace {

// Room for the members of each bundle, a few tags each, and all assets.
constexpr std::size_t kMaxJsonValues = 16 * Manifest::kMaxBundles + Manifest::kMaxAssets;

[[noreturn]] void Refuse(std::string_view key, std::string_view expected) {
  throw core::FormatError(core::Format("The manifest's \"{0}\" is not {1}", key, expected));
}

// The limit itself is allowed. A missing key makes at() throw a JSON exception, which Parse turns
// into a FormatError.
std::uint64_t Number(const core::Json& object, const char* key, std::uint64_t limit) {
  const core::Json& value = object.at(key);
  // The type is tested before the value is converted, because get would turn a negative number
  // into a huge unsigned one and cut off a fraction.
  if (!value.is_number_unsigned() || value.get<std::uint64_t>() > limit) {
    Refuse(key, "a number in range");
  }
  return value.get<std::uint64_t>();
}

std::uint32_t Crc(const core::Json& object, const char* key) {
  // The limit makes the cast lossless: 4294967295 passes and 4294967296 is refused.
  return static_cast<std::uint32_t>(Number(object, key, std::numeric_limits<std::uint32_t>::max()));
}

std::string Digest(const core::Json& object, const char* key) {
  auto text = object.at(key).get<std::string>();
  // Upper-case digits are refused too: the digest becomes the start of the file name, and
  // IsBundleFileName knows only lower case.
  if (text.size() != kSha256Digits ||
      text.find_first_not_of("0123456789abcdef") != std::string::npos) {
    Refuse(key, "a SHA-256 digest");
  }
  return text;
}

std::string Name(const core::Json& object, const char* key, std::size_t maxLength) {
  auto text = object.at(key).get<std::string>();
  if (!IsValidName(text, maxLength)) Refuse(key, "a plain name inside the package folder");
  return text;
}

// The value as JSON, so that a message shows any byte of it.
std::string Quoted(const std::string& text) { return core::WriteJson(core::Json(text)); }

std::vector<std::string> Tags(const core::Json& object) {
  auto tags = object.at("tags").get<std::vector<std::string>>();
  for (const std::string& tag : tags) {
    if (!IsValidName(tag)) {
      throw core::FormatError(
          core::Format("The manifest's tag {0} is not a plain name", Quoted(tag)));
    }
  }
  return tags;
}

std::vector<std::string> Assets(const core::Json& object) {
  auto assets = object.at("assets").get<std::vector<std::string>>();
  for (const std::string& location : assets) {
    if (!IsValidAssetPath(location)) {
      throw core::FormatError(
          core::Format("The manifest's asset path {0} is not a relative path of plain segments",
                       Quoted(location)));
    }
  }
  return assets;
}

BundleInfo ParseBundle(const core::Json& object) {
  BundleInfo bundle{
      .name = Name(object, "name", kMaxBundleNameLength),
      .size = static_cast<std::int64_t>(Number(object, "size", Manifest::kMaxTotalSize)),
      .sha256 = Digest(object, "sha256"),
      .crc = Crc(object, "crc"),
      .contentSha256 = Digest(object, "contentSha256"),
      .contentCrc = Crc(object, "contentCrc"),
  };
  // Derived from two members that have just been checked, not read from the manifest, so it holds
  // no path separator.
  bundle.fileName = BundleFileName(bundle.sha256, bundle.name);
  bundle.tags = Tags(object);
  bundle.assets = Assets(object);
  return bundle;
}

// Bundles as they are read, within the limits.
class BundleList {
 public:
  void Add(const core::Json& object) {
    // Tested before the bundle is parsed and appended: the 100,000th is taken, the next one
    // throws.
    if (_bundles.size() == Manifest::kMaxBundles) {
      Exceed(core::Format("{0} bundles", Manifest::kMaxBundles));
    }
    BundleInfo& bundle = _bundles.emplace_back(ParseBundle(object));
    _assetCount += bundle.assets.size();
    if (_assetCount > Manifest::kMaxAssets)
      Exceed(core::Format("{0} assets", Manifest::kMaxAssets));
    // The sum cannot overflow: the total so far and the new size are each at most 2^40, so it is
    // at most 2^41 when it is tested.
    _totalSize += bundle.size;
    if (_totalSize > Manifest::kMaxTotalSize) {
      Exceed(core::Format("{0} bytes of bundles", Manifest::kMaxTotalSize));
    }
  }

  // Moves the list out, so call it once, after the last Add.
  std::vector<BundleInfo> Take() { return std::move(_bundles); }

 private:
  [[noreturn]] static void Exceed(const std::string& limit) {
    throw core::FormatError(core::Format("The manifest asks for more than {0}", limit));
  }

  std::vector<BundleInfo> _bundles;
  std::size_t _assetCount = 0;
  std::int64_t _totalSize = 0;
};

core::Bytes ParseSignature(std::string_view line) {
  try {
    core::Bytes signature = codec::FromBase64(line);
    if (signature.size() == codec::ed25519::kSignatureSize) return signature;
    // Caught just below like a FormatError from the decoding, so both give the same message, with
    // this one as its cause.
    throw core::FormatError("Its first line has the wrong length");
  } catch (const core::FormatError&) {
    throw core::FormatError("The file is not a signed manifest", std::current_exception());
  }
}

}  // namespace

// Padded to eight digits: a `crc` of 255 gives "000000ff".
std::string BundleInfo::CrcText() const { return fmt::format("{:08x}", crc); }

Manifest::Manifest(std::string package, std::string version, std::vector<BundleInfo> bundles)
    : _package(std::move(package)), _version(std::move(version)), _bundles(std::move(bundles)) {
  _bundleByLocation.reserve(_bundles.size());
  for (const BundleInfo& bundle : _bundles) {
    for (const std::string& location : bundle.assets) {
      // The key is a view of the string inside `_bundles` and the value points at its element, so
      // that vector must not change afterwards. Moving the Manifest keeps both valid, as the
      // elements stay where they are. A location that one bundle lists twice is refused as well.
      if (!_bundleByLocation.emplace(location, &bundle).second) {
        throw core::FormatError(core::Format("The manifest lists {0} twice", location));
      }
    }
  }
}

Manifest Manifest::Open(core::ByteView file, core::ByteView publicKey) {
  if (file.empty()) throw core::FormatError("The manifest is empty");
  const auto [signatureLine, body] = core::SplitOnce(core::AsText(file), '\n');
  // ParseSignature runs first, so a first line that is no signature is reported as such, not as a
  // wrong signature.
  if (!codec::ed25519::Verify(core::AsBytes(body), ParseSignature(signatureLine), publicKey)) {
    throw core::FormatError(
        "The manifest's signature is wrong: it was altered, or signed with another key");
  }
  return Parse(body);
}

Manifest Manifest::Parse(std::string_view body) {
  try {
    BundleList bundles;
    // Each bundle is read as soon as it is parsed, so that the list is never held twice.
    const core::Json root =
        core::ParseJsonList(body, "bundles", kMaxJsonValues,
                            [&bundles](const core::Json& object) { bundles.Add(object); });
    // Looked at only after the whole text has been parsed, so a bundle that breaks a rule is
    // reported before a wrong format is.
    if (root.at("format") != kFormat) Refuse("format", "one that this client reads");
    if (!root.at("bundles").is_array()) Refuse("bundles", "a list");
    return {Name(root, "package", kMaxNameLength), Name(root, "version", kMaxNameLength),
            bundles.Take()};
  } catch (const core::JsonError& error) {
    throw core::FormatError(core::Format("The manifest is malformed: {0}", error.what()));
  } catch (const core::Json::exception& error) {
    throw core::FormatError(core::Format("The manifest is malformed: {0}", error.what()));
  }
}

void Manifest::ExpectPackage(const std::string& package) const {
  if (_package == package) return;
  throw core::FormatError(
      core::Format("The manifest is for the package {0}, not {1}", _package, package));
}

void Manifest::ExpectVersion(const std::string& version) const {
  if (_version == version) return;
  throw core::FormatError(
      core::Format("The manifest is for the version {0}, not {1}", _version, version));
}

const BundleInfo* Manifest::BundleOf(std::string_view location) const {
  const auto found = _bundleByLocation.find(location);
  // The pointer is good for as long as the Manifest keeps its bundles.
  return found == _bundleByLocation.end() ? nullptr : found->second;
}

}  // namespace packages
