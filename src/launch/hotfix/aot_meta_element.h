#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where one metadata image lies in the decompressed container.
struct AotDllInfo {
  // Without an extension.
  std::string dllName;
  std::int32_t offset = 0;
  std::int32_t size = 0;

  bool operator==(const AotDllInfo&) const = default;
};

// The index of the metadata container, which is stored as JSON under the fields' names.
struct AotMetaElement {
  // In the order of registration.
  std::vector<AotDllInfo> aotElement;

  // An absent member of an entry keeps its default, and an unknown one is ignored. The ranges are
  // not checked here. Throws JsonError.
  [[nodiscard]] static AotMetaElement FromJson(std::string_view text);
  [[nodiscard]] std::string ToJson() const;
};
