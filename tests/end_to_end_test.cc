// Whole runs in-process: every tests/cases/NAME.in must give exactly NAME.out, and failed reads
// and writes must be reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_filter.h"
#include "scoreboard.h"
#include "stream_doubles.h"
#include "text_input.h"
#include "text_output.h"

namespace {

namespace fs = std::filesystem;

// Opens the file in binary mode, so a CR in a case file reaches the run as it is on disk. A file
// that can't be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The output of a clean run on `log`.
std::string run_on(std::string_view log, std::size_t piece = INPUT_BLOCK_SIZE) {
  // This uses EXPECT because GoogleTest's ASSERT macros work only in functions that return void.
  // After a failed run the output is still returned, so the caller's comparison runs as well.
  const FilterRun run = run_filter(log, piece);
  EXPECT_EQ(run.outcome.failure, RunFailure::none);
  return run.output;
}

std::vector<fs::path> case_inputs() {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(SCOREBOARD_CASES_DIR)) {
    if (entry.path().extension() == ".in") inputs.push_back(entry.path());
  }
  // A directory iterator promises no order, so sorting makes failures come out in the same order
  // on each machine.
  std::ranges::sort(inputs);
  return inputs;
}

TEST(EndToEnd, EveryCaseFileGivesItsExpectedOutput) {
  const std::vector<fs::path> inputs = case_inputs();
  // Without this check a wrong or empty directory would let the loop run zero times and the test
  // pass.
  ASSERT_FALSE(inputs.empty()) << "no case files in " << SCOREBOARD_CASES_DIR;
  for (const fs::path& in : inputs) {
    SCOPED_TRACE(in.filename().string());
    fs::path out = in;
    out.replace_extension(".out");
    // A missing .out file would read as empty text and look like a wrong result, so it is caught
    // first. ASSERT leaves the whole test, and the inputs after this one are then not compared.
    ASSERT_TRUE(fs::exists(out));
    const std::string log = read_file(in);
    const std::string expected = read_file(out);
    EXPECT_EQ(run_on(log), expected);
    // One-byte pieces put a break between every two bytes of the log, inside numbers and between a
    // CR and its LF, which whole blocks seldom do.
    EXPECT_EQ(run_on(log, 1), expected) << "served a byte at a time";
  }
}

TEST(EndToEnd, CountLine) {
  // A count of zero, below zero, unreadable or above 2147483647 gives no output at all, whereas a
  // case that the log lacks gives one newline: a count of 3 with one case prints "1 1 1", its
  // blank line and two more newlines. The byte order marks are separate literals because a hex
  // escape takes in every hex digit after it, so a count written straight after \xBF would become
  // part of the escape.
  const LogCase cases[] = {
      {"zero", "0\n\n1 1 1 C\n", ""},
      {"negative", "-3\n\n1 1 1 C\n", ""},
      {"no number", "cases\n\n1 1 1 C\n", ""},
      {"sign alone", "+\n\n1 1 1 C\n", ""},
      {"empty input", "", ""},
      {"past 32 bits", "2147483648\n\n1 1 1 C\n", ""},
      {"far past 32 bits", std::string(5000, '9') + "\n\n1 1 1 C\n", ""},
      {"text after the count", "1 cases follow\n\n1 1 1 C\n", "1 1 1\n\n"},
      {"white space before the count", "\n \t+1\n\n1 1 1 C\n", "1 1 1\n\n"},
      {"leading zeros", "0001\n\n1 1 1 C\n", "1 1 1\n\n"},
      {"more cases than the log", "3\n\n1 1 1 C\n", "1 1 1\n\n\n\n"},
      {"count without newline", "2", "\n\n"},
      // A UTF-8 byte order mark before the count, as some editors save a file, is skipped.
      {"byte order mark",
       "\xEF\xBB\xBF"
       "2\n\n1 1 1 C\n\n2 1 5 I\n",
       "1 1 1\n\n2 0 0\n\n"},
      {"byte order mark, crlf",
       "\xEF\xBB\xBF"
       "1\r\n\r\n1 1 1 C\r\n",
       "1 1 1\n\n"},
      {"byte order mark, then white space", "\xEF\xBB\xBF \n1\n\n1 1 1 C\n", "1 1 1\n\n"},
      {"byte order mark alone", "\xEF\xBB\xBF", ""},
      {"part of a byte order mark",
       "\xEF\xBB"
       "1\n\n1 1 1 C\n",
       ""},
      {"a byte order mark after white space",
       " \xEF\xBB\xBF"
       "1\n\n1 1 1 C\n",
       ""},
      {"a byte order mark only at the start",
       "1\n\n\xEF\xBB\xBF"
       "1 1 1 C\n",
       "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run_on(c.log), c.output);
  }
}

// Serves a log in two parts and, when asked for the second, notes what the sink already holds.
class TwoPartSource final : public ByteSource {
 public:
  // The sink is kept by reference: it must be the one the run writes to and must outlive this
  // source.
  TwoPartSource(std::string first, std::string second, const StringSink& sink)
      : parts_{std::move(first), std::move(second)}, sink_(sink) {}

  TransferResult read(std::span<char> into) override {
    // The copy is taken before the second part is handed over, so it holds just what the program
    // wrote knowing only the first part.
    if (next_ == 1) written_before_second_ = sink_.text();
    if (next_ == 2) return {.count = 0, .error = 0};
    const std::string& part = parts_[next_++];
    // A part is served whole in one read, so it has to fit in the caller's buffer.
    std::memcpy(into.data(), part.data(), part.size());
    return {.count = part.size(), .error = 0};
  }
  const std::string& written_before_second() const { return written_before_second_; }

 private:
  std::array<std::string, 2> parts_;
  // The next part to serve: 0 and 1 are indexes into parts_, and 2 means that reads now report the
  // end of the input.
  std::size_t next_ = 0;
  const StringSink& sink_;
  std::string written_before_second_;
};

TEST(EndToEnd, FlushingAfterEachCaseWritesACaseBeforeTheNextIsRead) {
  // The first part closes its case with a blank line, so that case can be written before anything
  // more is read. The second case has no blank line and is ended by the end of the input.
  const std::string first = "2\n\n3 1 11 C\n\n";
  const std::string second = "5 2 7 I\n";
  for (const OutputFlush flush : {OutputFlush::after_each_case, OutputFlush::in_blocks}) {
    StringSink sink;
    TwoPartSource source(first, second, sink);
    EXPECT_EQ(run_scoreboard(source, sink, flush).failure, RunFailure::none);
    EXPECT_EQ(sink.text(), "3 1 11\n\n5 0 0\n\n");
    // With in_blocks the 8 bytes of the first case are still in the program's buffer when the
    // second part is asked for, so the sink is empty then. The final text is the same in both
    // modes.
    EXPECT_EQ(source.written_before_second(),
              flush == OutputFlush::after_each_case ? "3 1 11\n\n" : "");
  }
}

// Entries count in order of time, not of the log. With the accepted entry at 30, the rejects at 10
// come before it and cost 20 each: 63 * 20 + 30 = 1290. With it at 5 they come later and cost
// nothing, so the penalty is 5.
TEST(EndToEnd, AnEntryThatAloneDiffersIsOrderedAtEverySize) {
  // One accepted entry and many rejected ones on the same problem at another time: the
  // accepted entry's place decides which rejects count.
  const struct {
    const char* name;
    const char* accepted;  // stands before the rejects at 10, or after them
    const char* output;
    // The case holds one entry more than this, so the rows give 63, 64 and 1000 entries: either
    // side of 64, and a full case.
    int rejects;
    bool first;
  } cases[] = {
      {"accepted first, 63 rejects later", "1 1 30 C\n", "1 1 1290\n\n", 63, true},
      {"accepted first, 62 rejects later", "1 1 30 C\n", "1 1 1270\n\n", 62, true},
      {"accepted first, 999 rejects later", "1 1 30 C\n", "1 1 20010\n\n", 999, true},
      {"accepted last, 63 rejects before it", "1 1 5 C\n", "1 1 5\n\n", 63, false},
      {"accepted last, 62 rejects before it", "1 1 5 C\n", "1 1 5\n\n", 62, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string rejects;
    for (int i = 0; i < c.rejects; ++i) rejects += "1 1 10 I\n";
    const std::string log =
        std::string("1\n\n") + (c.first ? c.accepted + rejects : rejects + c.accepted);
    EXPECT_EQ(run_on(log), c.output);
  }
}

// Ends the input once, like a terminal at Ctrl-D, and would then serve more: a reader that
// asks again after the end would read on.
class EndsOnceSource final : public ByteSource {
 public:
  EndsOnceSource(std::string before, std::string after)
      : before_(std::move(before)), after_(std::move(after)) {}

  TransferResult read(std::span<char> into) override {
    ++reads_;
    // Only the second read reports the end. A third would serve after_, whose contestants 5 and 6
    // would then show up in the output.
    if (reads_ == 2) return {0, 0};
    const std::string& part = reads_ == 1 ? before_ : after_;
    const std::size_t n = std::min(into.size(), part.size());
    std::memcpy(into.data(), part.data(), n);
    return {n, 0};
  }
  int reads() const { return reads_; }

 private:
  std::string before_;
  std::string after_;
  int reads_ = 0;
};

TEST(EndToEnd, TheEndOfTheInputIsFinal) {
  EndsOnceSource source("3\n\n1 1 1 C\n", "5 1 1 C\n\n6 1 1 C\n");
  StringSink sink;
  EXPECT_EQ(run_scoreboard(source, sink).failure, RunFailure::none);
  EXPECT_EQ(sink.text(), "1 1 1\n\n\n\n");  // the cases after the end are empty
  // One read gets the text and one meets the end. The two cases still owed must be written without
  // a third.
  EXPECT_EQ(source.reads(), 2) << "read on after the end of the input";
}

// The second case has a whole line but no blank line after it. At a clean end of input it would
// count as finished; after a failed read more of its lines may be lost, so it is held back.
TEST(EndToEnd, AFailedReadStopsTheRunAfterTheCasesDone) {
  const std::string log = "3\n\n1 1 10 C\n\n2 1 5 C\n";
  PieceSource source(log, 4, EIO);
  StringSink sink;
  const RunOutcome outcome = run_scoreboard(source, sink);
  EXPECT_EQ(outcome.failure, RunFailure::read);
  EXPECT_EQ(outcome.error, EIO);
  EXPECT_EQ(sink.text(), "1 1 10\n\n");  // the second case was cut short and is not written
}

TEST(EndToEnd, AFailedReadOfTheCountIsReported) {
  PieceSource source("", 1, EISDIR);
  StringSink sink;
  const RunOutcome outcome = run_scoreboard(source, sink);
  // The output is empty, just as for an empty input, so only the outcome tells the two apart.
  EXPECT_EQ(outcome.failure, RunFailure::read);
  EXPECT_EQ(outcome.error, EISDIR);
  EXPECT_EQ(sink.text(), "");
}

TEST(EndToEnd, AFailedWriteStopsTheRun) {
  // Enough cases to fill several output blocks; the sink fails in the middle of the second.
  const std::string log = "100000000\n\n1 1 1 C\n";
  PieceSource source(log, INPUT_BLOCK_SIZE);
  // The sink takes writes of any length until it holds this many bytes, then fails with ENOSPC.
  PieceSink sink(std::string::npos, OUTPUT_BLOCK_SIZE + 100, ENOSPC);
  const RunOutcome outcome = run_scoreboard(source, sink);
  EXPECT_EQ(outcome.failure, RunFailure::write);
  EXPECT_EQ(outcome.error, ENOSPC);
  EXPECT_EQ(sink.text().size(), OUTPUT_BLOCK_SIZE + 100);
  // Seven bytes are the first case with its blank line; the eighth is the newline of the first
  // empty case.
  EXPECT_EQ(sink.text().substr(0, 8), "1 1 1\n\n\n");
}

// The whole output is 7 bytes and the sink takes 3. An error this late, with no case left to read,
// must still reach the outcome.
TEST(EndToEnd, AFailedFinalFlushIsReported) {
  PieceSource source("1\n\n1 1 1 C\n", INPUT_BLOCK_SIZE);
  PieceSink sink(std::string::npos, 3, EPIPE);
  const RunOutcome outcome = run_scoreboard(source, sink);
  EXPECT_EQ(outcome.failure, RunFailure::write);
  EXPECT_EQ(outcome.error, EPIPE);
}

}  // namespace
