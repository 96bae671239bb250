/*
 * Builds and checks the names of a package's files. IsNameCharacter sets the characters for
 * IsValidName, on which IsBundleFileName and ParseVersionText rest in turn, while asset paths have
 * a wider rule of their own. The functions that build names only join their parts, so these must
 * have been checked before.
 */
#include "platform/packages/file_names.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/text.h"

namespace packages {

bool IsNameCharacter(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         (character >= '0' && character <= '9') || character == '.' || character == '_' ||
         character == '-';
}

bool IsValidName(std::string_view name, std::size_t maxLength) {
  return !name.empty() && name.size() <= maxLength && name.front() != '.' &&
         std::ranges::all_of(name, IsNameCharacter);
}

bool IsValidAssetPath(std::string_view location) {
  // The view is given its length of 2, as it would otherwise end before the zero byte.
  if (location.empty() || location.size() > kMaxAssetPathLength ||
      location.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
    return false;
  }
  return std::ranges::none_of(core::Split(location, '/'), [](std::string_view segment) {
    return segment.empty() || segment == "." || segment == "..";
  });
}

std::string VersionFileName(const std::string& package) { return package + ".version"; }

std::string ManifestFileName(const std::string& package, const std::string& version) {
  return package + '_' + version + ".manifest";
}

std::string BundleFileName(const std::string& sha256, const std::string& bundleName) {
  return sha256 + '_' + bundleName;
}

bool IsBundleFileName(std::string_view name) {
  const std::string_view digest = name.substr(0, kSha256Digits);
  // The order of the tests keeps substr in range: a shorter name fails on its size, and one of
  // exactly 64 digits fails on the missing underscore, before substr(65) could throw.
  return digest.size() == kSha256Digits &&
         digest.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
         name.substr(kSha256Digits).starts_with('_') &&
         IsValidName(name.substr(kSha256Digits + 1), kMaxBundleNameLength);
}

std::string ParseVersionText(std::string_view text) {
  const std::string_view version = core::Trim(core::WithoutByteOrderMark(text));
  if (version.empty()) throw core::FormatError("The version text is empty");
  if (!IsValidName(version)) {
    throw core::FormatError("The version text is not a short name of letters, digits and \"._-\"");
  }
  return std::string(version);
}

}  // namespace packages
