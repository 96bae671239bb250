#pragma once

#include <filesystem>
#include <string>

namespace pack {

// Refuses code that no client could load. Loads the code assets under the folder of assets one
// after the other, as a client does, against the libkeel that this program runs with: each must be
// a shared object of this machine, built for Keel's interface version, whose every symbol is
// defined by the assets before it, libkeel or the system's libraries, and whose constructors and
// registration end well. The loading happens in a child process, since a module's constructors run
// when it loads and the code is never unloaded; this process loads nothing.
//
// Releases of other packages hold no code and pass. Expects the code assets to be there
// (ExpectLaunchable). Throws ArgumentError naming the asset, why it failed, and the first missing
// symbol demangled; IoError when the child cannot be started.
void ExpectLoadableCode(const std::string& package, const std::filesystem::path& assets);

}  // namespace pack
