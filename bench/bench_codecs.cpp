// The codecs on a room record (704 bytes) and on a buffer the size of the
// largest sprite sheet (16514 bytes): each packing, its unpacking, and the
// choice of the smallest.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "pack/lzw_codec.h"
#include "pack/pack_smallest.h"
#include "pack/rle_codec.h"
#include "room/game_state.h"
#include "room/room_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A room of mixed blocks, groups and a few marked wall tiles.
Bytes RoomRecordBytes() {
  auto g = std::make_unique<qrk::GameState>();
  g->roomName.Assign("Benchmark room");
  g->ballCell = {2, 0, 5};
  g->ballRadius = 12;
  g->bounceFactor = 0.8f;
  g->pushStrength = 0.05f;
  for (int i = 0; i < qrk::kCells; ++i) {
    // Cells are filled where i is a multiple of 7 or leaves 3 when divided by 11, which makes the
    // gaps uneven. Cell 3 gets code 193 + 3 = 196 and, on the next line, group 8 * (4 + 3) = 56.
    g->cellCodes[i] = (i % 7 == 0 || i % 11 == 3) ? static_cast<uint8_t>(193 + i % 15) : 0;
    g->cellGroups[i] = g->cellCodes[i] ? static_cast<uint8_t>(8 * (4 + i % 9)) : 128;
    g->wallMarks[i] = i % 13 == 0;
  }
  const qrk::RoomRecord r = qrk::BuildRoomRecord(*g);
  return Bytes(r.begin(), r.end());
}

// A sheet of sprites: runs of background around noisy pictures.
Bytes SheetBytes() {
  // The fixed seed gives the same sheet in every run, so timings can be compared.
  std::mt19937 random(1);
  Bytes b(16514, 1);
  for (size_t i = 0; i < b.size(); ++i) {
    // In each 120 bytes the first 40 are noise from 248 to 255 and the other 80 keep the value 1:
    // bytes 0 to 39 are noise, 40 to 119 background, and 120 starts again.
    if ((i / 40) % 3 == 0) b[i] = static_cast<uint8_t>(248 + random() % 8);
  }
  return b;
}

// Both inputs are built once, at the first call, which the benchmarks make before their timed
// loop. Any size other than 704 gets the sheet, so a new Arg value needs a case here.
const Bytes& Input(int64_t size) {
  static const Bytes record = RoomRecordBytes();
  static const Bytes sheet = SheetBytes();
  return size == 704 ? record : sheet;
}

void BM_RleEncode(benchmark::State& state) {
  const Bytes& in = Input(state.range(0));
  Bytes out(in.size());
  for (auto _ : state) {
    uint16_t length = 0, method = 0;
    qrk::RleEncode(out.data(), in.data(), length, in.size(), method);
    // Keeps the compiler from dropping the encoding because its result is unused.
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

// The stream is packed once before the loop, so only the decoding is timed.
void BM_RleDecode(benchmark::State& state) {
  const Bytes& in = Input(state.range(0));
  Bytes stream(in.size()), out(in.size());
  uint16_t length = 0, method = 0;
  qrk::RleEncode(stream.data(), in.data(), length, in.size(), method);
  // Without this bit in method the stream is not run-length data, and decoding it would measure
  // nothing useful. The error set here keeps the loop from running.
  if (!(method & qrk::kMethodRle)) state.SkipWithError("does not pack");
  for (auto _ : state) {
    benchmark::DoNotOptimize(qrk::RleDecode(out.data(), out.size(), stream.data(), length));
  }
  // Counted in unpacked bytes, not in the stream's length, so that packing and unpacking speeds
  // can be compared.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

// Each call of the codec's users allocates its tables, so the benchmark does too.
void BM_LzwEncode(benchmark::State& state) {
  const Bytes& in = Input(state.range(0));
  Bytes out(in.size());
  for (auto _ : state) {
    auto tables = std::make_unique<qrk::LzwEncoderTables>();
    uint16_t length = 0, method = 0;
    qrk::LzwEncode(out.data(), in.data(), *tables, length, in.size(), method);
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_LzwDecode(benchmark::State& state) {
  const Bytes& in = Input(state.range(0));
  Bytes stream(in.size()), out(in.size());
  uint16_t length = 0, method = 0;
  {
    // The encoder's tables live only in this inner block and are freed before the decoder is
    // timed.
    auto tables = std::make_unique<qrk::LzwEncoderTables>();
    qrk::LzwEncode(stream.data(), in.data(), *tables, length, in.size(), method);
  }
  if (!(method & qrk::kMethodLzw)) state.SkipWithError("does not pack");
  for (auto _ : state) {
    // Allocated inside the loop, so the decoder's figure includes its tables just as the encoder's
    // does.
    auto tables = std::make_unique<qrk::LzwDecoderTables>();
    benchmark::DoNotOptimize(
        qrk::LzwDecode(out.data(), out.size(), stream.data(), length, *tables));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_PackSmallest(benchmark::State& state) {
  const Bytes& in = Input(state.range(0));
  // This is the packing that adding or replacing a room uses, so the 704-byte figure is its share
  // of those commands.
  for (auto _ : state) benchmark::DoNotOptimize(qrk::PackSmallest(in.data(), in.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

BENCHMARK(BM_RleEncode)->Arg(704)->Arg(16514);
BENCHMARK(BM_RleDecode)->Arg(704)->Arg(16514);
BENCHMARK(BM_LzwEncode)->Arg(704)->Arg(16514);
BENCHMARK(BM_LzwDecode)->Arg(704)->Arg(16514);
BENCHMARK(BM_PackSmallest)->Arg(704)->Arg(16514);

}  // namespace
