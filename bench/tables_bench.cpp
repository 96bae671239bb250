/*
 * Compares the compact integers of ByteBuf with protobuf's varints on the same values, and checks
 * that loading a table costs about as much per record when the table is a hundred times larger. In
 * the integer suite the write trials must come first, because the read trials use the bytes that
 * they leave in the two buffers.
 */
#include <benchmark/benchmark.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "comparison.h"
#include "foundation/tables/config_bin_loader.h"
#include "foundation/tables/const_config.h"

namespace {

namespace io = google::protobuf::io;
using Tarn::Serialization::ByteArray;
using Tarn::Serialization::ByteBuf;

constexpr int kValues = 1'000'000;

// 60% of one byte, 25% of two, 10% of three and 5% of more, in random order.
std::vector<std::uint32_t> MixedValues() {
  // A varint carries 7 bits in each byte, so the bounds are powers of 2 to the 7. Band 1, for
  // example, draws from 128 to 16,383, which take two bytes. The bounds are 64 bits wide because
  // the last, 2 to the 32, does not fit in 32; the largest value drawn is one less and does.
  constexpr std::array<std::uint64_t, 5> kBounds{0, 1 << 7, 1 << 14, 1 << 21, 1ULL << 32};
  // A fixed seed gives the same values in every run.
  std::mt19937 random(1);
  std::discrete_distribution<std::size_t> band{60, 25, 10, 5};
  std::vector<std::uint32_t> values(kValues);
  for (std::uint32_t& value : values) {
    const std::size_t chosen = band(random);
    value = std::uniform_int_distribution(kBounds[chosen], kBounds[chosen + 1] - 1)(random);
  }
  return values;
}

const bench::Suite kIntegers("Compact integers", [] {
  const std::vector<std::uint32_t> values = MixedValues();
  // Five bytes are the most that a 32-bit varint takes, so neither buffer can be too small for any
  // mix.
  ByteBuf ours(5 * kValues);
  core::Bytes theirs(5 * kValues);

  const auto writeOurs = [&] {
    ours.Clear();
    for (const std::uint32_t value : values) ours.WriteUint(value);
  };
  const auto writeTheirs = [&] {
    io::ArrayOutputStream array(theirs.data(), 5 * kValues);
    // Destroyed before the array stream it writes to, and still within the timed call.
    io::CodedOutputStream stream(&array);
    for (const std::uint32_t value : values) stream.WriteVarint32(value);
  };
  bench::Compare(
      "WriteUint of a million mixed values", [&] { return bench::TimeEach(1, writeOurs); },
      "protobuf WriteVarint32", [&] { return bench::TimeEach(1, writeTheirs); }, 1.0);

  const auto readOurs = [&] {
    // Goes back to the first value, so that each round reads the same bytes.
    ours.SetReaderIndex(0);
    std::uint32_t sum = 0;
    for (int i = 0; i < kValues; ++i) sum += ours.ReadUint();
    // The sum may wrap, which is harmless for an unsigned type. It is there to keep the reads from
    // being optimised away.
    benchmark::DoNotOptimize(sum);
  };
  const auto readTheirs = [&] {
    io::CodedInputStream stream(theirs.data(), 5 * kValues);
    std::uint32_t sum = 0;
    std::uint32_t value = 0;
    // The count ends the loop, as the buffer is larger than what was written into it.
    for (int i = 0; i < kValues && stream.ReadVarint32(&value); ++i) sum += value;
    benchmark::DoNotOptimize(sum);
  };
  bench::Compare(
      "ReadUint of a million mixed values", [&] { return bench::TimeEach(1, readOurs); },
      "protobuf ReadVarint32", [&] { return bench::TimeEach(1, readTheirs); }, 0.6);
});

// Loads a table whose ids are in random order, and gives the time for each record.
bench::Trial LoadingOf(int records) {
  std::vector<int> ids(records);
  std::iota(ids.begin(), ids.end(), 1);
  std::ranges::shuffle(ids, std::mt19937(1));

  ByteBuf file;
  ByteBuf record;
  // Id 7 becomes the number 7, the strings "key7" and "7" and an empty one, with the size of the
  // record in front. One buffer serves all records, so it is cleared each time.
  for (const int id : ids) {
    record.Clear();
    record.WriteInt(id);
    record.WriteString("key" + std::to_string(id));
    record.WriteString(std::to_string(id));
    record.WriteString("");
    file.WriteByteBufWithSize(record);
  }
  file.WriteString("1234");

  // The trial owns the finished bytes, so building the table is never timed and each round loads
  // the same file.
  return [bytes = ByteArray(file.CopyData()), records] {
    const auto load = [&] {
      benchmark::DoNotOptimize(ConfigBinLoader::LoadBin<ConstConfig::CommonConfig>(bytes).size());
    };
    return bench::TimeEach(1, load) / records;
  };
}

const bench::Suite kTables("Tables", [] {
  bench::Compare("LoadBin, for each of 1,000,000 records", LoadingOf(1'000'000), "each of 10,000",
                 LoadingOf(10'000), 3.0, 7);
});

}  // namespace
