/*
 * Times a line written by GameLogger against the same line through an spdlog file logger, 20,000
 * lines to a trial. The limit is met when ours takes at most 85% of the peer's time.
 */
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include "comparison.h"
#include "foundation/logging/game_logger.h"
#include "platform/engine/host.h"
#include "support/packaged_settings.h"
#include "support/temp_folder.h"

namespace {

const bench::Suite kSuite("Run log", [] {
  const TempFolder folder;
  const engine::Host host(
      {.dataPath = WithSettings(folder / "app"), .persistentDataPath = folder / "data"});
  GameLogger& logger = GameLogger::instance();
  logger.Start();

  const auto peer = spdlog::basic_logger_mt("peer", folder / "peer.txt");
  peer->set_pattern("[%C-%m-%d-%H-%M:%S]:%v");
  // Trace is the lowest level, so spdlog flushes after every line. Left to its buffer, it would be
  // measured on less work than a flushed line takes.
  peer->flush_on(spdlog::level::trace);

  const std::string_view line = "The download of bundle 1234 finished after 56 ms, 7890 bytes";
  bench::Compare(
      "A flushed run-log line",
      [&] { return bench::TimeEach(20'000, [&] { logger.Output(line); }); }, "spdlog",
      [&] { return bench::TimeEach(20'000, [&] { peer->info(line); }); }, 0.85);
});

}  // namespace
