// Micro-benchmarks of each stage, so that a change shows where the time of a run goes, and of
// the whole filter in-process. Each stage rotates through many different random cases, so that
// a branch on the data is judged on data the branch predictor cannot learn; the argument is the
// number of lines per case (1000 fills a case, 10 is a small one).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "byte_stream.h"
#include "case_tables.h"
#include "log_generator.h"
#include "penalty_accounting.h"
#include "plain_line_simd.h"
#include "scoreboard.h"
#include "standings_output.h"
#include "standings_ranking.h"
#include "submission_reader.h"
#include "text_input.h"
#include "text_output.h"

namespace {

constexpr int ROTATION = 64;  // different cases per benchmark

// The cases of one size, as text and as the tables each stage starts from.
struct Cases {
  std::vector<std::string> text;      // each ended by its blank line
  std::vector<CaseTables> read;       // as reading leaves them
  std::vector<CaseTables> ordered;    // then ordered
  std::vector<CaseTables> accounted;  // then accounted, slots filled: ready for ranking
  std::vector<CaseTables> ranked;     // then ranked: ready for printing
};

const Cases& cases_of(int lines) {
  static std::vector<std::pair<int, Cases>> made;
  for (const auto& [size, cases] : made) {
    if (size == lines) return cases;
  }
  Cases cases;
  std::mt19937_64 random(20261229 + static_cast<unsigned>(lines));
  for (int i = 0; i < ROTATION; ++i) {
    std::string text;
    append_random_case(text, lines, random);
    cases.text.push_back(text + '\n');
    CaseTables t;
    MemorySource source(cases.text.back());
    TextInput input(source);
    read_submissions(input, t, false);
    cases.read.push_back(t);
    order_submissions(t);
    cases.ordered.push_back(t);
    accumulate_penalties(t);
    fill_standings_slots(t);
    cases.accounted.push_back(t);
    rank_standings(t);
    cases.ranked.push_back(t);
  }
  made.emplace_back(lines, std::move(cases));
  return made.back().second;
}

class NullSink final : public ByteSink {
 public:
  TransferResult write(std::string_view bytes) override { return {bytes.size(), 0}; }
};

void BM_ResetCaseTables(benchmark::State& state) {
  const Cases& cases = cases_of(static_cast<int>(state.range(0)));
  std::vector<CaseTables> tables = cases.ranked;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t at = i++ % ROTATION;
    CaseTables& t = tables[at];
    reset_case_tables(t);
    benchmark::DoNotOptimize(t);
    // Present again for the next time round; the copy is part of the time.
    t.contestant_seen = cases.ranked[at].contestant_seen;
  }
}
BENCHMARK(BM_ResetCaseTables)->Arg(10)->Arg(1000);

void BM_ReadSubmissions(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const Cases& cases = cases_of(lines);
  static CaseTables tables;
  std::size_t i = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const std::string& text = cases.text[i++ % ROTATION];
    MemorySource source(text);
    TextInput input(source);
    reset_case_tables(tables);
    read_submissions(input, tables, false);
    benchmark::DoNotOptimize(tables.submission_count);
    bytes += static_cast<std::int64_t>(text.size());
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ReadSubmissions)->Arg(10)->Arg(1000);

// The plain-line loop alone, the portable form (0) against the vector form (1), on the same
// lines laid out as the input's block has them.
void BM_ReadPlainLines(benchmark::State& state) {
  const bool vector = state.range(0) != 0;
  if (vector && !vector_reader_runs()) {
    state.SkipWithError("this build or CPU has no vector form");
    return;
  }
  const Cases& cases = cases_of(1000);
  std::vector<std::string> blocks;
  for (const std::string& text : cases.text) {
    blocks.push_back(text.substr(0, text.size() - 1) + '\n' + std::string(INPUT_READ_AHEAD, '\0'));
  }
  static CaseTables tables;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& block = blocks[i++ % ROTATION];
    const std::string_view lines(block.data(), block.size() - INPUT_READ_AHEAD - 1);
    reset_case_tables(tables);
    benchmark::DoNotOptimize(vector ? read_plain_lines_vector(lines, tables)
                                    : read_plain_lines(lines, tables));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadPlainLines)->Arg(0)->Arg(1)->ArgName("vector");

void BM_OrderSubmissions(benchmark::State& state) {
  // Each round restores the entries in input order first; that copy is part of the time.
  const int lines = static_cast<int>(state.range(0));
  const Cases& cases = cases_of(lines);
  static CaseTables tables;
  std::size_t i = 0;
  for (auto _ : state) {
    const CaseTables& read = cases.read[i++ % ROTATION];
    std::copy_n(read.submissions.begin(), read.submission_count + 1, tables.submissions.begin());
    tables.submission_count = read.submission_count;
    order_submissions(tables);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_OrderSubmissions)->Arg(10)->Arg(1000);

void BM_AccumulatePenalties(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<CaseTables> tables = cases_of(lines).ordered;
  std::size_t i = 0;
  for (auto _ : state) {
    CaseTables& t = tables[i++ % ROTATION];
    t.penalty_time.fill(0);
    accumulate_penalties(t);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_AccumulatePenalties)->Arg(10)->Arg(1000);

void BM_FillAndRankStandings(benchmark::State& state) {
  // Each round restores the counts as accounting left them; that copy is part of the time.
  const Cases& cases = cases_of(static_cast<int>(state.range(0)));
  std::vector<CaseTables> tables = cases.accounted;
  std::size_t i = 0;
  std::int64_t ranked = 0;
  for (auto _ : state) {
    const std::size_t at = i++ % ROTATION;
    CaseTables& t = tables[at];
    t.solved_count = cases.accounted[at].solved_count;
    t.penalty_time = cases.accounted[at].penalty_time;
    fill_standings_slots(t);
    rank_standings(t);
    benchmark::ClobberMemory();
    ranked += t.contestant_seen.size();
  }
  state.SetItemsProcessed(ranked);
}
BENCHMARK(BM_FillAndRankStandings)->Arg(10)->Arg(1000);

void BM_PrintStandings(benchmark::State& state) {
  const Cases& cases = cases_of(static_cast<int>(state.range(0)));
  NullSink sink;
  TextOutput output(sink);
  std::size_t i = 0;
  std::int64_t printed = 0;
  for (auto _ : state) {
    const CaseTables& t = cases.ranked[i++ % ROTATION];
    print_standings(output, t);
    printed += t.contestant_seen.size();
  }
  output.flush();
  state.SetItemsProcessed(printed);
}
BENCHMARK(BM_PrintStandings)->Arg(10)->Arg(1000);

// The whole filter in-process on a log of 200 cases of the argument's lines, each its own
// random case, so that the parts add up without the noise of starting a process and reading a
// file.
void BM_WholeRun(benchmark::State& state) {
  constexpr int CASES = 200;
  const int lines = static_cast<int>(state.range(0));
  std::string log = std::to_string(CASES) + "\n\n";
  std::mt19937_64 random(7);
  for (int c = 0; c < CASES; ++c) {
    append_random_case(log, lines, random);
    log += '\n';
  }
  NullSink sink;
  for (auto _ : state) {
    MemorySource source(log);
    benchmark::DoNotOptimize(run_scoreboard(source, sink));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
  state.SetItemsProcessed(state.iterations() * CASES * lines);
}
BENCHMARK(BM_WholeRun)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
