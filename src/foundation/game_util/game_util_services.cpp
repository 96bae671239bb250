#include "foundation/game_util/game_util.h"
#include "platform/core/text.h"
#include "platform/engine/console.h"
#include "platform/java/vm.h"

std::string GameUtil::GetFormatString(std::string_view input) {
  return core::ReplaceAll(input, NewLineFormatStyle, "\n");
}

std::string GameUtil::GetPackageName() {
  std::string name;
  engine::Guarded([&] {
    const auto context = java::CurrentActivity().Call<java::Object>("getApplicationContext");
    name = context.Call<java::String>("getPackageName").value_or("");
  });
  return name;
}
