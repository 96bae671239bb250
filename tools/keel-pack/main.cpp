/*
 * The command line of keel-pack: it makes keys, writes the metadata container, and writes releases
 * for a host or for shipping with the application. Each command binds its options to shared
 * storage and registers a callback, which runs inside the parse. The two release commands share
 * one path, where the target chooses the checks. Errors from the work therefore surface at the
 * parse in main, which turns them into a message and an exit status.
 */
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "keel-pack/host_folder.h"
#include "keel-pack/host_key.h"
#include "keel-pack/key_file.h"
#include "keel-pack/metadata_container.h"
#include "keel-pack/packaged_data.h"
#include "keel-pack/release_writer.h"
#include "keel-pack/served_version.h"
#include "launch/config/asset_config.h"
#include "platform/codec/ed25519.h"
#include "platform/codec/text_encoding.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace {

namespace fs = std::filesystem;
using Target = pack::ReleaseWriter::Target;

struct ReleaseArguments {
  // The package has a default that --name overrides; the version comes from a required option, and
  // the tags are filled in later from tagRules.
  pack::Release release{.package = std::string(FrameWork::AssetConfig::DefaultAssetPackage)};
  std::vector<std::string> tagRules;
  std::string assets;
  std::string key;
  std::string out;
};

// True for the folder itself as well, whose relative path is ".". With the folder /g/assets,
// /g/key gives "../key" and is outside, while /g/assets/key gives "key". Links are resolved where
// the paths exist, and only a whole first name of ".." counts, so a file called "..key" in the
// folder is inside.
bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = fs::relative(fs::absolute(path), folder);
  return !relative.empty() && *relative.begin() != "..";
}

// Refusals come first: the paths, the tag rules, the key file, and the state of the output folder
// are checked before a writer exists. Takes its arguments by value because it fills in the
// release's tags.
void WriteRelease(ReleaseArguments arguments, Target target) {
  if (IsInside(arguments.key, arguments.assets) || IsInside(arguments.out, arguments.assets)) {
    throw core::ArgumentError(
        "Everything under --assets is published: keep --key and --out elsewhere");
  }
  if (target == Target::Host) pack::ExpectHostFolder(arguments.out);
  if (target == Target::Shipped) pack::ExpectOutsideHostFolders(arguments.out);
  for (const std::string& rule : arguments.tagRules) {
    // "maps/=Level" gives the prefix "maps/" and the tag "Level". Repeating a prefix with another
    // tag adds to its list instead of replacing it.
    const auto [prefix, tag] = core::SplitOnce(rule, '=');
    if (tag.empty()) throw core::ArgumentError("--tag takes PREFIX=TAG, not " + rule);
    arguments.release.tags[std::string(prefix)].emplace_back(tag);
  }
  const core::Bytes key = pack::ReadKeyFile(arguments.key);
  const core::Bytes publicKey = codec::ed25519::PublicKeyOf(key);
  // The new key is held against what is already at the destination: the manifests of a host's
  // folder, or the key recorded in the application's settings.
  if (target == Target::Host) pack::ExpectHostKey(arguments.out, publicKey);
  if (target == Target::Shipped) pack::ExpectPublicKey(arguments.out, publicKey);
  if (target == Target::Host) {
    pack::ExpectNotOlderThanServed(arguments.out, arguments.release.package,
                                   arguments.release.version);
  }
  pack::ReleaseWriter writer(arguments.release, target, arguments.out);
  const std::size_t hidden = writer.AddFolder(arguments.assets);
  writer.Finish(key);
  // Only after Finish has returned, so that a release that failed does not leave its key on
  // record.
  if (target == Target::Host) pack::RecordHostKey(arguments.out, publicKey);
  // Reads " (1 hidden file left out)" or " (2 hidden files left out)", and nothing when there are
  // none.
  const std::string leftOut =
      hidden == 0 ? ""
                  : core::Format(" ({0} hidden file{1} left out)", hidden, hidden == 1 ? "" : "s");
  std::cout << core::Format(
      "{0} {1}: {2} assets{3}, written to {4}; clients verify it with the public key {5}\n",
      arguments.release.package, arguments.release.version, writer.bundles().size(), leftOut,
      arguments.out, codec::ToBase64(publicKey));
}

void AddReleaseCommand(CLI::App& app, const std::string& name, const std::string& purpose,
                       const std::string& outPurpose, Target target) {
  // The options keep references to these fields, and parsing happens after this function has
  // returned. The callback's copy of the pointer keeps them alive until then.
  const auto arguments = std::make_shared<ReleaseArguments>();
  CLI::App& command = *app.add_subcommand(name, purpose);
  command.add_option("--assets", arguments->assets, "Every file under it is an asset")
      ->required()
      ->check(CLI::ExistingDirectory);
  command.add_option("--version", arguments->release.version, "The package's version")->required();
  command.add_option("--key", arguments->key, "The private key file that keel-pack key wrote")
      ->required()
      ->check(CLI::ExistingFile);
  command.add_option("--out", arguments->out, outPurpose)->required();
  command.add_option("--name", arguments->release.package, "The package's name")
      ->capture_default_str();
  command
      .add_option("--tag", arguments->tagRules,
                  "Tags the locations that begin so, in place of Core")
      ->type_name("PREFIX=TAG");
  command.callback([arguments, target] { WriteRelease(*arguments, target); });
}

void AddKeyCommand(CLI::App& app) {
  const auto out = std::make_shared<std::string>();
  CLI::App& command = *app.add_subcommand("key", "Make a key pair and print its public key");
  command.add_option("--out", *out, "The new file for the private key")->required();
  command.callback([out] {
    // Prints the public key alone; the private one stays in the file, which exists by the time
    // anything is printed.
    std::cout << codec::ToBase64(codec::ed25519::PublicKeyOf(pack::CreateKeyFile(*out))) << '\n';
  });
}

void AddContainerCommand(CLI::App& app) {
  const auto images = std::make_shared<std::vector<fs::path>>();
  const auto out = std::make_shared<std::string>();
  CLI::App& command =
      *app.add_subcommand("container", "Write the metadata container and its index");
  // Not required: without images the container is written empty.
  command.add_option("images", *images, "The metadata images, if any")->check(CLI::ExistingFile);
  command.add_option("--out", *out, "The folder of the code assets")->required();
  command.callback([images, out] { pack::WriteMetadataContainer(*images, *out); });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Packs and signs the releases that a Keel client updates itself from.", "keel-pack");
  app.require_subcommand(1);
  AddKeyCommand(app);
  AddContainerCommand(app);
  AddReleaseCommand(app, "package", "Write a release for a resource host",
                    "The platform's folder on the host: <site>/PC/vob_publish/distribution, with "
                    "Android, IOS or WebGL in place of PC",
                    Target::Host);
  AddReleaseCommand(app, "ship",
                    "Write the release that ships with the application, and its public key",
                    "The application's packaged data", Target::Shipped);
  // A request for help arrives as a ParseError too, and app.exit prints the text and returns
  // success for it. That handler has to precede the one for std::exception, from which ParseError
  // derives.
  try {
    app.parse(argc, argv);
    return EXIT_SUCCESS;
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  } catch (const std::exception& error) {
    std::cerr << "keel-pack: " << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
