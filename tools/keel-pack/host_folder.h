#pragma once

#include <filesystem>

// Where on a resource host a client looks for releases: <site>/<Platform>/vob_publish/distribution,
// with PC, Android, IOS or WebGL as the platform.
namespace pack {

// Throws ArgumentError, naming the folder that clients look in, when the folder's path does not end
// in a platform's folder. Only the names in the path count; a link in it is not followed.
void ExpectHostFolder(const std::filesystem::path& folder);

// Throws ArgumentError when the folder is a platform's folder or lies in one: whatever is written
// there is public.
void ExpectOutsideHostFolders(const std::filesystem::path& folder);

}  // namespace pack
