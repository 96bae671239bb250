#pragma once

#include <set>
#include <string>

namespace pack {

// Refuses a release of the package that clients load their code from when it lacks one of the code
// assets or the metadata container, which every client would need in order to start the game.
// Releases of other packages hold no code and pass. Throws ArgumentError with what is missing and
// how to make it.
void ExpectLaunchable(const std::string& package, const std::set<std::string>& locations);

}  // namespace pack
