// The file is a signature, the entries, and the CRC-32 of both. An entry is its key, its kind (0
// integer, 1 float, 2 text) and its value. Numbers take four bytes, little-endian; a text is its
// length and its bytes.

#include <bit>

#include "platform/codec/digest.h"
#include "platform/core/error.h"
#include "platform/engine/key_value_store.h"

namespace engine {
namespace {

constexpr std::string_view kSignature = "keel-keys 1\n";
constexpr std::size_t kNumberSize = 4;

void Put(core::Bytes& out, std::uint32_t number) {
  for (std::size_t i = 0; i < kNumberSize; ++i) out.push_back(number >> (8 * i) & 0xFF);
}

void Put(core::Bytes& out, int number) { Put(out, std::bit_cast<std::uint32_t>(number)); }

void Put(core::Bytes& out, float number) { Put(out, std::bit_cast<std::uint32_t>(number)); }

void Put(core::Bytes& out, std::string_view text) {
  Put(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

core::ByteView Take(core::ByteView& in, std::size_t size) {
  if (size > in.size()) throw core::FormatError("The file is cut short");
  const core::ByteView taken = in.first(size);
  in = in.subspan(size);
  return taken;
}

std::uint32_t TakeNumber(core::ByteView& in) {
  const core::ByteView bytes = Take(in, kNumberSize);
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < kNumberSize; ++i) number |= std::uint32_t{bytes[i]} << (8 * i);
  return number;
}

std::string TakeText(core::ByteView& in) {
  const std::uint32_t size = TakeNumber(in);
  return std::string(core::AsText(Take(in, size)));
}

KeyValueStore::Entries::mapped_type TakeValue(core::ByteView& in) {
  switch (TakeNumber(in)) {
    case 0:
      return std::bit_cast<int>(TakeNumber(in));
    case 1:
      return std::bit_cast<float>(TakeNumber(in));
    case 2:
      return TakeText(in);
    default:
      throw core::FormatError("A value is of an unknown kind");
  }
}

}  // namespace

core::Bytes KeyValueStore::Encode(const Entries& entries) {
  core::Bytes out = core::ToBytes(kSignature);
  for (const auto& [key, value] : entries) {
    Put(out, key);
    Put(out, static_cast<int>(value.index()));
    std::visit([&out](const auto& held) { Put(out, held); }, value);
  }
  Put(out, codec::Crc32(out));
  return out;
}

KeyValueStore::Entries KeyValueStore::Decode(core::ByteView bytes) {
  core::ByteView content = Take(bytes, bytes.size() - std::min(bytes.size(), kNumberSize));
  if (TakeNumber(bytes) != codec::Crc32(content)) throw core::FormatError("The checksum is wrong");
  if (core::AsText(Take(content, kSignature.size())) != kSignature) {
    throw core::FormatError("The file is of another format");
  }
  Entries entries;
  while (!content.empty()) {
    std::string key = TakeText(content);
    entries.insert_or_assign(std::move(key), TakeValue(content));
  }
  return entries;
}

}  // namespace engine
