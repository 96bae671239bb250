#pragma once

#include <set>
#include <string>
#include <string_view>

namespace SDK {

// Takes tokens and redemption codes out of a text that is about to be logged.
//
// The text need not be valid JSON: the messages that get logged whole are mostly the broken ones.
class SecretMask {
 public:
  // Hides this value from now on: wherever it stands, or, when it is short, wherever it is a whole
  // value.
  void Remember(std::string_view secret);

  // Puts "***" in place of the remembered values, and of the value of a member whose name ends in
  // "token" or is "key_code".
  [[nodiscard]] std::string Apply(std::string_view text) const;

 private:
  // Longest first, so that a secret that holds another one is still hidden whole.
  struct LongerFirst {
    bool operator()(const std::string& left, const std::string& right) const {
      return left.size() != right.size() ? left.size() > right.size() : left < right;
    }
  };

  std::set<std::string, LongerFirst> _secrets;
};

}  // namespace SDK
