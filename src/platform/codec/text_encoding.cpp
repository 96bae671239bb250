/*
 * Turns bytes into hexadecimal or Base64 text, and Base64 back into bytes. OpenSSL does the Base64
 * work, with a stricter check of the input in front of it.
 */
#include "platform/codec/text_encoding.h"

#include <openssl/evp.h>

#include <algorithm>

#include "platform/core/error.h"

namespace codec {

std::string ToHex(core::ByteView bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  text.reserve(2 * bytes.size());
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::string ToBase64(core::ByteView bytes) {
  // Four digits for each three bytes begun, plus the NUL that EVP_EncodeBlock appends; the resize
  // drops it. Four bytes need 8 + 1.
  core::Bytes text((bytes.size() + 2) / 3 * 4 + 1);
  text.resize(EVP_EncodeBlock(text.data(), bytes.data(), static_cast<int>(bytes.size())));
  return std::string(core::AsText(text));
}

core::Bytes FromBase64(std::string_view text) {
  std::string digits(text);
  std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });

  // OpenSSL decodes padding as zero bytes, wherever it stands, and ignores some trailing junk.
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Everything from the first character outside the alphabet: "=" for "QUI=", but "=BC" for
  // "A=BC", which is refused.
  const std::string_view padding =
      std::string_view(digits).substr(std::min(digits.find_first_not_of(kAlphabet), digits.size()));
  core::Bytes bytes(digits.size() / 4 * 3);
  if (digits.size() % 4 != 0 || !std::string_view("==").starts_with(padding) ||
      EVP_DecodeBlock(bytes.data(), core::AsBytes(digits).data(), static_cast<int>(digits.size())) <
          0) {
    throw core::FormatError("The text is not valid Base64");
  }
  // "QUI=" decodes to 3 bytes, of which the one that stands for the padding is dropped.
  bytes.resize(bytes.size() - padding.size());
  return bytes;
}

}  // namespace codec
