#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a package's files are called, on a host and in the packaged data. See docs/packages.md.
namespace packages {

// The folder of the packages, among the streaming assets and in the persistent data.
inline constexpr std::string_view kPackagesFolder = "Packages";

// For a package's name and a version.
inline constexpr std::size_t kMaxNameLength = 64;
inline constexpr std::size_t kMaxBundleNameLength = 160;
// In bytes.
inline constexpr std::size_t kMaxAssetPathLength = 1024;
// Of a SHA-256 digest in lower-case hexadecimal.
inline constexpr std::size_t kSha256Digits = 64;

// Letters, digits and "._-": what means the same in every path and address.
[[nodiscard]] bool IsNameCharacter(char character);

// Not empty, not too long, only of those characters and without a leading dot.
[[nodiscard]] bool IsValidName(std::string_view name, std::size_t maxLength = kMaxNameLength);

// An asset's location: not too long, relative, of segments joined by "/" that are neither empty nor
// "." or "..", without a backslash or a zero byte. Any other character may appear.
[[nodiscard]] bool IsValidAssetPath(std::string_view location);

// A version file holds one version text; this leaves room for the host's error page too.
inline constexpr std::size_t kMaxVersionFileSize = 64 * 1024;

[[nodiscard]] std::string VersionFileName(const std::string& package);
[[nodiscard]] std::string ManifestFileName(const std::string& package, const std::string& version);
[[nodiscard]] std::string BundleFileName(const std::string& sha256, const std::string& bundleName);
// Whether a name could be one that BundleFileName gives for a valid manifest.
[[nodiscard]] bool IsBundleFileName(std::string_view name);

// The version in a version file. Throws FormatError.
[[nodiscard]] std::string ParseVersionText(std::string_view text);

}  // namespace packages
