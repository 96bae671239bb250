#include "platform/runtime/shared_object.h"

#include <elf.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/core/error.h"

namespace runtime {
namespace {

#if defined(__x86_64__)
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#else
#error "Assemblies are loaded on x86-64 and AArch64 only"
#endif
static_assert(std::endian::native == std::endian::little);

using Segments = std::vector<Elf64_Phdr>;

core::ByteView Slice(core::ByteView bytes, std::uint64_t offset, std::uint64_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) {
    throw core::FormatError("The shared object is truncated");
  }
  return bytes.subspan(offset, size);
}

// Copies, because the bytes need not be aligned.
template <class Record>
std::vector<Record> ReadRecords(core::ByteView bytes, std::uint64_t offset, std::uint64_t count) {
  const core::ByteView table = Slice(bytes, offset, count * sizeof(Record));
  std::vector<Record> records(count);
  if (count > 0) std::memcpy(records.data(), table.data(), table.size());
  return records;
}

Elf64_Ehdr ReadHeader(core::ByteView image) {
  if (!core::AsText(image).starts_with(ELFMAG)) {
    throw core::FormatError("The bytes are not a shared object");
  }
  const Elf64_Ehdr header = ReadRecords<Elf64_Ehdr>(image, 0, 1).front();
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_machine != kMachine) {
    throw core::FormatError("The shared object was built for another machine");
  }
  if (header.e_type != ET_DYN || header.e_phentsize != sizeof(Elf64_Phdr)) {
    throw core::FormatError("The bytes are not a shared object");
  }
  return header;
}

// What the image holds from an address up to the end of that address's segment.
core::ByteView BytesAt(core::ByteView image, const Segments& segments, Elf64_Addr address) {
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
        address - segment.p_vaddr < segment.p_filesz) {
      return Slice(image, segment.p_offset, segment.p_filesz).subspan(address - segment.p_vaddr);
    }
  }
  throw core::FormatError("The shared object points outside its segments");
}

std::optional<Elf64_Xword> FindTag(const std::vector<Elf64_Dyn>& entries, Elf64_Sxword tag) {
  const auto end = std::ranges::find(entries, DT_NULL, &Elf64_Dyn::d_tag);
  const auto found = std::ranges::find(entries.begin(), end, tag, &Elf64_Dyn::d_tag);
  return found == end ? std::nullopt : std::optional(found->d_un.d_val);
}

std::string ReadSoname(core::ByteView image, const Segments& segments) {
  const auto dynamic = std::ranges::find(segments, PT_DYNAMIC, &Elf64_Phdr::p_type);
  if (dynamic == segments.end()) throw core::FormatError("The bytes are not a shared object");
  const auto entries = ReadRecords<Elf64_Dyn>(BytesAt(image, segments, dynamic->p_vaddr), 0,
                                              dynamic->p_filesz / sizeof(Elf64_Dyn));
  const auto table = FindTag(entries, DT_STRTAB);
  const auto start = FindTag(entries, DT_SONAME);
  if (table && start) {
    const std::string_view texts = core::AsText(BytesAt(image, segments, *table));
    const std::size_t end = texts.find('\0', *start);
    if (end != std::string_view::npos && end > *start) {
      return std::string(texts.substr(*start, end - *start));
    }
  }
  throw core::FormatError("The shared object has no soname");
}

}  // namespace

std::string CheckSharedObject(core::ByteView image) {
  const Elf64_Ehdr header = ReadHeader(image);
  const Segments segments = ReadRecords<Elf64_Phdr>(image, header.e_phoff, header.e_phnum);
  for (const Elf64_Phdr& segment : segments) Slice(image, segment.p_offset, segment.p_filesz);
  // Loading does not need the section table, but it comes last, so it reveals any lost tail.
  Slice(image, header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize);
  return ReadSoname(image, segments);
}

}  // namespace runtime
