// Micro-benchmarks of each stage, so that a change shows where the time of a run goes, and of
// the whole filter in-process, each on every kernel table this CPU runs (BM_NAME/TABLE/LINES),
// and the plain reference model's whole run beside them. Each stage rotates through many
// different random cases, so that a branch on the data is judged on data the branch predictor
// cannot learn; LINES is the number of lines per case (1000 fills a case, 10 is a small one).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "byte_stream.h"
#include "case_tables.h"
#include "log_generator.h"
#include "penalty_accounting.h"
#include "reference_model.h"
#include "scoreboard.h"
#include "stage_kernels_testing.h"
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

// The tidy-line kernel alone, on the lines laid out as the input's block has them.
void BM_ReadTidyLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const Cases& cases = cases_of(lines);
  std::vector<std::string> blocks;
  for (const std::string& text : cases.text) {
    blocks.push_back(text.substr(0, text.size() - 1) + '\n' + std::string(INPUT_READ_AHEAD, '\0'));
  }
  static CaseTables tables;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& block = blocks[i++ % ROTATION];
    const std::string_view block_lines(block.data(), block.size() - INPUT_READ_AHEAD - 1);
    reset_case_tables(tables);
    benchmark::DoNotOptimize(stage_kernels().read_tidy_lines(block_lines, tables));
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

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

// The whole filter in-process on a log of 200 cases of the argument's lines, each its own
// random case, so that the parts add up without the noise of starting a process and reading a
// file.
constexpr int WHOLE_RUN_CASES = 200;

std::string whole_run_log(int lines) {
  std::string log = std::to_string(WHOLE_RUN_CASES) + "\n\n";
  std::mt19937_64 random(7);
  for (int c = 0; c < WHOLE_RUN_CASES; ++c) {
    append_random_case(log, lines, random);
    log += '\n';
  }
  return log;
}

void BM_WholeRun(benchmark::State& state) {
  constexpr int CASES = WHOLE_RUN_CASES;
  const int lines = static_cast<int>(state.range(0));
  const std::string log = whole_run_log(lines);
  NullSink sink;
  for (auto _ : state) {
    MemorySource source(log);
    benchmark::DoNotOptimize(run_scoreboard(source, sink));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
  state.SetItemsProcessed(state.iterations() * CASES * lines);
}

// The same log through the plain reference model (tests/reference_model.cc), the procedures as
// they are worded, for scale.
void BM_PlainWholeRun(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string log = whole_run_log(lines);
  for (auto _ : state) benchmark::DoNotOptimize(reference_scoreboard(log, log.size() * 4));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * log.size()));
  state.SetItemsProcessed(state.iterations() * WHOLE_RUN_CASES * lines);
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, void (*)(benchmark::State&)> stages[] = {
      {"BM_ResetCaseTables", BM_ResetCaseTables},
      {"BM_ReadSubmissions", BM_ReadSubmissions},
      {"BM_ReadTidyLines", BM_ReadTidyLines},
      {"BM_OrderSubmissions", BM_OrderSubmissions},
      {"BM_AccumulatePenalties", BM_AccumulatePenalties},
      {"BM_FillAndRankStandings", BM_FillAndRankStandings},
      {"BM_PrintStandings", BM_PrintStandings},
      {"BM_WholeRun", BM_WholeRun},
  };
  for (const auto& [name, stage] : stages) {
    for (const StageKernels* kernels : built_stage_kernels()) {
      if (!kernels->runs_here()) continue;
      benchmark::RegisterBenchmark((std::string(name) + "/" + kernels->name).c_str(),
                                   [kernels, stage](benchmark::State& state) {
                                     use_stage_kernels(*kernels);
                                     stage(state);
                                   })
          ->Arg(10)
          ->Arg(1000);
    }
  }
  benchmark::RegisterBenchmark("BM_PlainWholeRun", BM_PlainWholeRun)->Arg(10)->Arg(1000);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
