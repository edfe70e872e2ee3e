// Inputs no judge system should send, and streams that fail: the run must end, stay correct on
// what it can read, and report a failed read or write.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>

#include "byte_stream.h"
#include "reference_model.h"
#include "run_filter.h"
#include "scoreboard.h"
#include "stream_doubles.h"
#include "text_input.h"
#include "text_output.h"

namespace {

// With an output_limit the sink fails once it holds that many bytes: the run ends in a write
// failure and the output is cut there.
FilterRun run(const std::string& input, std::size_t output_limit = std::string::npos) {
  return run_filter(input, INPUT_BLOCK_SIZE, output_limit);
}

const std::string kMegabytes(std::size_t{5} * 1024 * 1024, 'x');

TEST(HostileInput, AHugeLineInsideACaseIsOneLine) {
  // In the first row the text after the verdict is ignored, so contestant 2 still scores. In the
  // second the line of spaces ends the case, and the "4 1 1 C" at its far end is not read as a
  // submission. Digits too many for a number make the count give no cases, but as a contestant
  // they only leave the one case empty, hence its single newline.
  const LogCase cases[] = {
      {"its first bytes are a submission, later lines still count",
       "1\n\n1 1 5 C\n2 2 2 C" + kMegabytes + "\n3 1 7 C\n", "2 1 2\n1 1 5\n3 1 7\n\n"},
      {"its first bytes are white space, so it ends the case",
       "2\n\n1 1 5 C\n" + std::string(kMegabytes.size(), ' ') + "4 1 1 C\n3 1 7 C\n",
       "1 1 5\n\n3 1 7\n\n"},
      {"megabytes without a newline", "1\n\n1 1 5 C\n" + kMegabytes, "1 1 5\n\n"},
      {"megabytes of digits as the count", std::string(kMegabytes.size(), '7'), ""},
      {"megabytes of digits as a contestant", "1\n\n" + std::string(kMegabytes.size(), '3'), "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FilterRun result = run(c.log);
    EXPECT_EQ(result.outcome.failure, RunFailure::none);
    EXPECT_EQ(result.output, c.output);
  }
}

TEST(HostileInput, NulBytesAreOrdinaryCharacters) {
  // Built by length, because a literal converted to a string would stop at the NUL.
  const std::string nul(1, '\0');
  // A neutral verdict still lists contestant 1, with 0 solved. In the second row only two numbers
  // can be read, which ends the case, so contestant 4 falls into the next one. In the last row the
  // NUL stands where the blank line after the count would be, and the submission right behind it
  // counts.
  const LogCase cases[] = {
      {"as a verdict it is neutral", "1\n\n1 1 5 " + nul + "\n2 1 3 C\n", "2 1 3\n1 0 0\n\n"},
      {"inside a number it leaves the line short", "2\n\n1 1 5 C\n2 1" + nul + " 5 C\n4 1 1 C\n",
       "1 1 5\n\n4 1 1\n\n"},
      {"after the verdict it is ignored", "1\n\n1 1 5 C" + nul + "junk\n", "1 1 5\n\n"},
      {"as the separator it is skipped", "1\n" + nul + "1 1 5 C\n", "1 1 5\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.log).output, c.output);
  }
}

TEST(HostileInput, RandomBytesGiveWhatTheModelGives) {
  // The seed is fixed and the standard defines this generator's sequence, so a failing round
  // number can be run again.
  std::mt19937 random(99);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 20000, '\0');
    // Some rounds draw from the characters that matter, to get past the count line.
    const bool text = round % 2 == 0;
    const char alphabet[] = "0123456789 \n\n\r\t+-CIc";
    for (char& ch : bytes) {
      // The array's size includes its closing NUL, which is left out of the draw. Newline stands
      // twice among the 20 characters, so it comes up twice as often as the others.
      ch = text ? alphabet[random() % (sizeof alphabet - 1)] : static_cast<char>(random());
    }
    if (text) bytes.insert(0, std::to_string(random() % 20) + "\n\n");
    // Random digits can form a huge count, so the program and the model are both cut at the same 1
    // MiB.
    const FilterRun result = run(bytes, 1 << 20);
    ASSERT_EQ(result.output, reference_scoreboard(bytes, 1 << 20)) << "round " << round;
  }
}

TEST(HostileInput, TheLargestCountStreamsItsEmptyLines) {
  // 2^31 - 1 cases, one of them in the log: the output streams until the sink gives up.
  const FilterRun result = run("2147483647\n\n1 1 1 C\n", 3 * OUTPUT_BLOCK_SIZE);
  // The write failure is the expected end here: a full run would write more than 2 GB of newlines.
  EXPECT_EQ(result.outcome.failure, RunFailure::write);
  ASSERT_EQ(result.output.size(), 3 * OUTPUT_BLOCK_SIZE);
  EXPECT_EQ(result.output.substr(0, 7), "1 1 1\n\n");
  EXPECT_EQ(result.output.find_first_not_of('\n', 7), std::string::npos);
}

TEST(StreamFaults, AReadErrorAfterSomeBlocksKeepsTheCasesDone) {
  std::string log = "50\n\n";
  for (int c = 0; c < 50; ++c) {
    for (int i = 0; i < 1000; ++i) {
      log += std::to_string(i % 100 + 1) + " " + std::to_string(i % 9 + 1) + " " +
             std::to_string(c) + " C\n";
    }
    log += "\n";
  }
  // The expected text comes from a clean run on the whole log, so this test checks where the
  // output stops, not the standings themselves.
  const std::string whole = run(log).output;
  const std::size_t served = 3 * INPUT_BLOCK_SIZE + 123;
  const std::string prefix = log.substr(0, served);

  PieceSource source(prefix, INPUT_BLOCK_SIZE, EIO);
  StringSink sink;
  const RunOutcome outcome = run_scoreboard(source, sink);
  EXPECT_EQ(outcome.failure, RunFailure::read);
  EXPECT_EQ(outcome.error, EIO);

  // Cases whose blank line was read are written; the one cut short is not.
  std::size_t complete = 0;
  // The search starts at 4 to pass the "50" and its blank line, which end no case.
  for (std::size_t at = prefix.find("\n\n", 4); at != std::string::npos;
       at = prefix.find("\n\n", at + 2)) {
    ++complete;
  }
  ASSERT_GT(complete, 0U);
  std::size_t end = 0;
  // Each step moves past one case's closing blank line. This works because every case here has
  // contestants; an empty one would print a lone newline and throw the count off.
  for (std::size_t c = 0; c < complete; ++c) end = whole.find("\n\n", end) + 2;
  EXPECT_EQ(sink.text(), whole.substr(0, end));
}

TEST(StreamFaults, AWriteErrorInTheMiddleStopsTheRun) {
  std::string log = "12000\n\n";
  for (int c = 0; c < 12000; ++c) log += std::to_string(c % 100 + 1) + " 1 1 C\n\n";
  const std::string whole = run(log).output;
  // The sink fails at the first byte, after one byte, and just before, at and just after the end
  // of a full output block.
  for (std::size_t capacity : {std::size_t{0}, std::size_t{1}, OUTPUT_BLOCK_SIZE - 1,
                               OUTPUT_BLOCK_SIZE, OUTPUT_BLOCK_SIZE + 1}) {
    SCOPED_TRACE(capacity);
    // The 12000 cases print 95040 bytes. A capacity that held them all would never make the write
    // fail.
    ASSERT_GT(whole.size(), capacity);
    const FilterRun result = run(log, capacity);
    EXPECT_EQ(result.outcome.failure, RunFailure::write);
    EXPECT_EQ(result.outcome.error, ENOSPC);
    // What the sink took must be an exact start of the clean output, with nothing skipped or
    // written twice around the failure.
    EXPECT_EQ(result.output, whole.substr(0, capacity));
  }
}

}  // namespace
