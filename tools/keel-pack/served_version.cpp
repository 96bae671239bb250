/*
 * Refuses a version older than the one a folder's version file names, by splitting both into
 * numbers and comparing these from the left.
 */
#include "keel-pack/served_version.h"

#include <algorithm>
#include <compare>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/packages/file_names.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// Each number, without its leading zeros, so that numbers of any length compare by length first.
std::optional<std::vector<std::string_view>> NumbersOf(std::string_view version) {
  std::vector<std::string_view> numbers;
  for (;;) {
    const auto [number, rest] = core::SplitOnce(version, '.');
    if (number.empty() ||
        !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    // A part of zeros only becomes empty, the smallest number, since min turns npos into the full
    // size; "010" becomes "10".
    numbers.push_back(number.substr(std::min(number.find_first_not_of('0'), number.size())));
    // Equal sizes mean that no dot followed. For "1." they are 1 and 2, so the loop runs again and
    // refuses the empty rest.
    if (number.size() == version.size()) break;
    version = rest;
  }
  return numbers;
}

std::strong_ordering CompareNumber(std::string_view a, std::string_view b) {
  if (const auto bySize = a.size() <=> b.size(); bySize != 0) return bySize;
  // With equal lengths, the order of the digits as text is that of the numbers.
  return a.compare(b) <=> 0;
}

bool IsOlder(const std::string& version, const std::string& served) {
  const auto numbers = NumbersOf(version);
  const auto servedNumbers = NumbersOf(served);
  if (!numbers || !servedNumbers) return false;
  // If one list begins the other, the shorter is older: 1.2 comes before 1.2.0.
  return std::lexicographical_compare_three_way(numbers->begin(), numbers->end(),
                                                servedNumbers->begin(), servedNumbers->end(),
                                                CompareNumber) < 0;
}

}  // namespace

void ExpectNotOlderThanServed(const fs::path& folder, const std::string& package,
                              const std::string& version) {
  const fs::path file = folder / packages::VersionFileName(package);
  if (!fs::is_regular_file(file)) return;
  // Trimmed, because a line break at the end would make the last part no number and let any
  // version pass.
  const std::string served(core::Trim(core::AsText(core::ReadFile(file))));
  if (!IsOlder(version, served)) return;
  throw core::ArgumentError(core::Format(
      "{0} serves version {1} of {2}, and {3} is older: every client would be moved back to {3}. "
      "To go back to the content of {3}, pack it as a new version, higher than {1}",
      folder, served, package, version));
}

}  // namespace pack
