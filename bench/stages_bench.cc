// Micro-benchmarks of each stage on one full case of 1000 random lines, so that a change shows
// where the time of a run goes, and of the whole filter in-process.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "byte_stream.h"
#include "case_tables.h"
#include "penalty_accounting.h"
#include "scoreboard.h"
#include "standings_output.h"
#include "standings_ranking.h"
#include "submission_reader.h"
#include "text_input.h"
#include "text_output.h"

namespace {

// One case of `lines` random submission lines, ended by a blank line, as the logs of bench/.
std::string random_case(int lines, std::uint64_t seed = 20261229) {
  std::mt19937_64 random(seed);
  const char verdicts[] = "CCCCCIIIIIIIIIIEEX";
  std::string text;
  for (int i = 0; i < lines; ++i) {
    text += std::to_string(random() % 100 + 1) + ' ' + std::to_string(random() % 9 + 1) + ' ' +
            std::to_string(random() % 301) + ' ' + verdicts[random() % (sizeof verdicts - 1)] +
            '\n';
  }
  return text + '\n';
}

const std::string& full_case() {
  static const std::string text = random_case(MAX_SUBMISSIONS);
  return text;
}

// The tables as reading leaves them for the full case.
const CaseTables& read_tables() {
  static const CaseTables tables = [] {
    CaseTables t;
    MemorySource source(full_case());
    TextInput input(source);
    read_submissions(input, t, false);
    return t;
  }();
  return tables;
}

// The tables as accounting leaves them, slots filled, ready for ranking.
const CaseTables& accounted_tables() {
  static const CaseTables tables = [] {
    CaseTables t = read_tables();
    order_submissions(t);
    accumulate_penalties(t);
    fill_standings_slots(t);
    return t;
  }();
  return tables;
}

class NullSink final : public ByteSink {
 public:
  TransferResult write(std::string_view bytes) override { return {bytes.size(), 0}; }
};

void BM_ReadSubmissions(benchmark::State& state) {
  static CaseTables tables;
  for (auto _ : state) {
    MemorySource source(full_case());
    TextInput input(source);
    reset_case_tables(tables);
    read_submissions(input, tables, false);
    benchmark::DoNotOptimize(tables.submission_count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * full_case().size()));
  state.SetItemsProcessed(state.iterations() * MAX_SUBMISSIONS);
}
BENCHMARK(BM_ReadSubmissions);

void BM_OrderSubmissions(benchmark::State& state) {
  // Each round restores the entries in input order first; that copy is part of the time.
  static CaseTables tables = read_tables();
  for (auto _ : state) {
    tables.submissions = read_tables().submissions;
    order_submissions(tables);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * MAX_SUBMISSIONS);
}
BENCHMARK(BM_OrderSubmissions);

void BM_AccumulatePenalties(benchmark::State& state) {
  static CaseTables ordered = [] {
    CaseTables t = read_tables();
    order_submissions(t);
    return t;
  }();
  for (auto _ : state) {
    ordered.penalty_time.fill(0);
    accumulate_penalties(ordered);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * MAX_SUBMISSIONS);
}
BENCHMARK(BM_AccumulatePenalties);

void BM_RankStandings(benchmark::State& state) {
  // Each round restores the slots as accounting left them; that copy is part of the time.
  static CaseTables tables = accounted_tables();
  for (auto _ : state) {
    tables.slot_contestant = accounted_tables().slot_contestant;
    tables.solved_count = accounted_tables().solved_count;
    tables.penalty_time = accounted_tables().penalty_time;
    rank_standings(tables);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * tables.occupied_count);
}
BENCHMARK(BM_RankStandings);

void BM_PrintStandings(benchmark::State& state) {
  static CaseTables tables = accounted_tables();
  NullSink sink;
  TextOutput output(sink);
  for (auto _ : state) {
    print_standings(output, tables);
  }
  output.flush();
  state.SetItemsProcessed(state.iterations() * tables.occupied_count);
}
BENCHMARK(BM_PrintStandings);

// The whole filter in-process on a log of 200 full cases, each its own random case, so that
// the parts add up without the noise of starting a process and reading a file.
void BM_WholeRun(benchmark::State& state) {
  constexpr int CASES = 200;
  static const std::string log = [] {
    std::string text = std::to_string(CASES) + "\n\n";
    for (int c = 0; c < CASES; ++c) text += random_case(MAX_SUBMISSIONS, c);
    return text;
  }();
  NullSink sink;
  for (auto _ : state) {
    MemorySource source(log);
    benchmark::DoNotOptimize(run_scoreboard(source, sink));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
  state.SetItemsProcessed(state.iterations() * CASES * MAX_SUBMISSIONS);
}
BENCHMARK(BM_WholeRun);

}  // namespace

BENCHMARK_MAIN();
