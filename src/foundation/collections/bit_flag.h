/*
 * Packs on/off flags into one signed integer, a bit for each flag number. Both classes turn a
 * number into a single-bit mask through Only, which checks the range first, so a bad number throws
 * before the value changes. BitFlag adds a proxy that makes a flag assignable through the index
 * operator.
 */
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/error.h"

namespace FrameWork {

// 64 flags, by number. Any other number throws ArgumentOutOfRangeError.
class BitFlag64 {
 public:
  [[nodiscard]] constexpr std::int64_t flags() const { return _value; }
  // Tested with `!=` because flag 63 is the sign bit: its masked value is negative, and `> 0`
  // would miss it.
  [[nodiscard]] constexpr bool GetState(int flag) const { return (_value & Only(flag)) != 0; }
  constexpr void SetState(int flag, bool valid) {
    _value = valid ? _value | Only(flag) : _value & ~Only(flag);
  }

 private:
  static constexpr std::int64_t Only(int flag) {
    if (flag < 0 || flag > 63) throw core::ArgumentOutOfRangeError("flag, should between 0~63");
    return std::int64_t{1} << flag;
  }

  std::int64_t _value = 0;
};

// The same for an enumeration whose values number the flags from 0 to 31.
template <class T>
  requires std::is_enum_v<T>
class BitFlag {
 public:
  // Lets `flags[flag] = true` set a flag.
  class Reference {
   public:
    // Refers to the owner, so it mustn't outlive the BitFlag; reading it later gives the flag's
    // state at that time.
    constexpr Reference(BitFlag& owner, T flag) : _owner(owner), _flag(flag) {}
    Reference(const Reference&) = default;

    constexpr operator bool() const { return _owner.HasState(_flag); }
    constexpr Reference& operator=(bool valid) {
      _owner.SetState(_flag, valid);
      return *this;
    }
    // Copies the other flag's state and doesn't rebind: `a[x] = b[y]` reads the bit in b and
    // writes it into a.
    constexpr Reference& operator=(const Reference& other) { return *this = bool{other}; }

   private:
    BitFlag& _owner;
    T _flag;
  };

  [[nodiscard]] constexpr int flags() const { return _value; }
  [[nodiscard]] constexpr bool IsDefault() const { return _value == 0; }
  [[nodiscard]] constexpr bool HasState(T flag) const { return (_value & Only(flag)) != 0; }
  constexpr bool operator[](T flag) const { return HasState(flag); }
  constexpr Reference operator[](T flag) { return {*this, flag}; }

  constexpr void SetValid(T flag) { _value |= Only(flag); }
  constexpr void SetInValid(T flag) { _value &= ~Only(flag); }
  constexpr void SetState(T flag, bool valid) { valid ? SetValid(flag) : SetInValid(flag); }

  // A copy in which the flag is set.
  [[nodiscard]] constexpr BitFlag WithState(T flag) const {
    BitFlag copy = *this;
    copy.SetValid(flag);
    return copy;
  }

 private:
  static constexpr int Only(T flag) {
    // A negative enumerator wraps to a huge unsigned number, so -1 fails the same check as 32.
    // Flag 5 gives 1 << 5 = 32.
    const auto bit = static_cast<std::uint64_t>(flag);
    if (bit > 31) throw core::ArgumentOutOfRangeError("flag, should between 0~31");
    return 1 << bit;
  }

  int _value = 0;
};

}  // namespace FrameWork
