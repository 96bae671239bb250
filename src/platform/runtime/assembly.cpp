#include "platform/runtime/assembly.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/codec/digest.h"
#include "platform/core/file.h"
#include "platform/core/format.h"
#include "platform/core/scope_exit.h"
#include "platform/core/text.h"
#include "platform/runtime/assembly_entry.h"
#include "platform/runtime/shared_object.h"

namespace runtime {
namespace {

constexpr std::string_view kFileEnding = ".dll.bytes";

struct Library {
  void* handle;
  std::string path;
};

std::string NameOf(core::ByteView image) {
  std::string name = CheckSharedObject(image);
  if (name.ends_with(kFileEnding)) name.resize(name.size() - kFileEnding.size());
  return name;
}

// The descriptor of a library that was opened is never closed: the system's loader knows the
// library by its path, and would answer with it when the number is used again.
Library Open(const std::string& name, core::ByteView image) {
  const int descriptor = memfd_create(name.c_str(), MFD_CLOEXEC);
  if (descriptor < 0) core::ThrowIoError("create a memory file for", name);
  void* handle = nullptr;
  const core::ScopeExit closeUnlessOpened([&] {
    if (!handle) close(descriptor);
  });

  const std::string path = core::Format("/proc/self/fd/{0}", descriptor);
  core::File(path, core::File::Mode::Append).Write(image);
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw LoadError("It cannot be linked: " + core::ReplaceAll(dlerror(), path, name));
  return {handle, path};
}

const AssemblyEntry& EntryOf(const Library& library) {
  // The search goes on into the library's dependencies, which have entry points of their own.
  void* symbol = dlsym(library.handle, "KeelAssemblyEntry");
  Dl_info owner{};
  if (!symbol || dladdr(symbol, &owner) == 0 || owner.dli_fname != library.path) {
    throw LoadError(
        "It has no visible entry point KeelAssemblyEntry: define it with KEEL_ASSEMBLY, which "
        "exports it, or build the assembly without -fvisibility=hidden");
  }
  const AssemblyEntry& entry = *reinterpret_cast<const AssemblyEntry* (*)()>(symbol)();
  if (entry.interfaceVersion != kInterfaceVersion) {
    throw LoadError(core::Format("It was built for interface version {0}, not {1}",
                                 entry.interfaceVersion, kInterfaceVersion));
  }
  return entry;
}

}  // namespace

// Everything that has been loaded into the process.
class Assembly::Domain {
 public:
  // Never destroyed, like the code that it describes.
  static Domain& Current() {
    static auto& domain = *new Domain;
    return domain;
  }

  const Assembly& Load(core::ByteView image) {
    const std::string name = NameOf(image);
    const std::string digest = codec::Sha256(image);

    const std::lock_guard lock(_loadMutex);
    if (!_residents.contains(name)) Admit(name, digest, Open(name, image));
    const Resident& resident = _residents.at(name);
    if (resident.digest != digest) {
      throw LoadError(core::Format("Other code is already loaded under the name {0}", name));
    }
    if (!resident.assembly) throw LoadError(resident.refusal);
    return *resident.assembly;
  }

  std::vector<const Assembly*> Loaded() {
    const std::lock_guard lock(_listMutex);
    return _loaded;
  }

 private:
  // A library that was refused after it had been opened keeps its name too: it cannot be removed,
  // and whatever links against that name would be bound to it.
  struct Resident {
    std::string digest;
    std::unique_ptr<const Assembly> assembly;
    std::string refusal;
  };

  Domain() {
    const core::Module& application = core::Module::Application();
    Publish(_residents[application.name()], application);
  }

  void Admit(const std::string& name, const std::string& digest, const Library& library) {
    Resident& resident = _residents[name];
    resident.digest = digest;
    try {
      const AssemblyEntry& entry = EntryOf(library);
      core::Module& types = core::Module::Named(name);
      entry.registerTypes(types);
      Publish(resident, types);
    } catch (...) {
      resident.refusal = core::ErrorReport::Of(std::current_exception()).message;
    }
  }

  void Publish(Resident& resident, const core::Module& types) {
    resident.assembly.reset(new Assembly(types));
    const std::lock_guard lock(_listMutex);
    _loaded.push_back(resident.assembly.get());
  }

  std::mutex _loadMutex;
  std::map<std::string, Resident> _residents;
  std::mutex _listMutex;
  std::vector<const Assembly*> _loaded;
};

const Assembly& Assembly::Load(core::ByteView image) {
  try {
    return Domain::Current().Load(image);
  } catch (const core::FormatError& error) {
    throw LoadError(error.what());
  } catch (const core::IoError& error) {
    throw LoadError(error.what());
  }
}

std::vector<const Assembly*> Assembly::Loaded() { return Domain::Current().Loaded(); }

}  // namespace runtime
