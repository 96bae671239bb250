/*
 * Registers two fuzz targets for the files that carry code: one hands its input to a container
 * reader and a JSON reader, the other to the check of shared objects. Each may refuse with its own
 * error type.
 */
#include "launch/hotfix/aot_container.h"
#include "launch/hotfix/aot_meta_element.h"
#include "platform/core/file.h"
#include "platform/core/json.h"
#include "platform/runtime/shared_object.h"
#include "target.h"

namespace {

using core::ByteView;
using Seeds = std::vector<std::string>;

const fuzz::Target kMetadata(
    "metadata",
    [] {
      // One seed for each of the two readers.
      return Seeds{fuzz::ToText(FrameWork::WriteAotContainer(core::Bytes(300, 'x'))),
                   AotMetaElement{{{"Keel", 0, 16}}}.ToJson()};
    },
    [](ByteView bytes) {
      fuzz::Allowing<core::FormatError>([&] { (void)FrameWork::ReadAotContainer(bytes); });
      // Wrapped separately, so that a refusal by the container reader does not keep the input from
      // this one.
      fuzz::Allowing<core::JsonError>([&] { (void)AotMetaElement::FromJson(core::AsText(bytes)); });
    });

// The file is read only when this target's seeds are asked for.
const fuzz::Target kSharedObject(
    "shared-object", [] { return Seeds{fuzz::ToText(core::ReadFile(SEED_ASSEMBLY))}; },
    [](ByteView bytes) {
      fuzz::Allowing<core::FormatError>([&] { (void)runtime::CheckSharedObject(bytes); });
    });

}  // namespace
