#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/bytes.h"

struct evp_md_ctx_st;

namespace codec {

// A message digest over bytes that arrive in pieces. One thread at a time.
class Hasher {
 public:
  enum class Algorithm { Md5, Sha256 };

  explicit Hasher(Algorithm algorithm);

  void Add(core::ByteView bytes);

  // The digest in lower-case hexadecimal. The hasher is used up afterwards.
  [[nodiscard]] std::string Finish();

 private:
  std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> _context;
};

// In lower-case hexadecimal.
[[nodiscard]] std::string Md5(core::ByteView bytes);
[[nodiscard]] std::string Sha256(core::ByteView bytes);

// To go on from earlier bytes, pass their result as `previous`.
[[nodiscard]] std::uint32_t Crc32(core::ByteView bytes, std::uint32_t previous = 0);

}  // namespace codec
