#pragma once

#include <filesystem>
#include <string>

// The version that a host's folder serves: what its version file names. Clients follow that file
// whatever it names, so a release that names an older version moves every client back.
namespace pack {

// Throws ArgumentError, naming both versions and the way back, when the folder serves a newer
// version of the package than this one. Versions that are numbers, or numbers joined by dots, are
// compared number by number, so 1.10 is newer than 1.9; any other pair cannot be ordered and
// passes, as does a folder that serves nothing yet.
void ExpectNotOlderThanServed(const std::filesystem::path& folder, const std::string& package,
                              const std::string& version);

}  // namespace pack
