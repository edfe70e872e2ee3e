/*
 * Compares the bytes that reach a sink with a string built alongside. Output stays in the block
 * until room runs out or it is flushed, so a test flushes before it compares, and the large ones
 * write several blocks so that lines meet a block's end. A Lines must be gone before the next put
 * or flush, so the loops give each one a scope of its own. Sinks that take a few bytes at a time,
 * or fail after a set number, drive the retry and error paths.
 */
#include "text_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "stream_doubles.h"
#include "text_output_testing.h"

namespace {

TEST(TextOutput, WritesNumbersInDecimal) {
  StringSink sink;
  TextOutput output(sink);
  // 0 comes from the digit table; a negative value, cast to unsigned, is far above SMALL_NUMBERS
  // and goes to std::to_chars. The minimum is 20 characters, all of MAX_INT_DIGITS.
  for (std::int64_t value :
       {std::int64_t{0}, std::int64_t{-7}, std::int64_t{19327352823},
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    TextOutputTesting::put_int(output, value);
    output.put_char(' ');
  }
  TextOutputTesting::put(output, "end");
  ASSERT_TRUE(output.flush());
  EXPECT_EQ(sink.text(), "0 -7 19327352823 -9223372036854775808 9223372036854775807 end");
}

TEST(TextOutput, WritesLinesOfThreeNumbersAcrossBlocks) {
  const std::int64_t values[] = {0,
                                 1,
                                 -1,
                                 9,
                                 10,
                                 99,
                                 100,
                                 101,
                                 999,
                                 1000,
                                 -999,
                                 -1000,
                                 19327352823,
                                 -19327352832,
                                 std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max()};
  // Line by line (room 0), and in groups of lines that room is made for at once: one line, as
  // many as the group has, or as many as a case can have. A byte between groups makes them start
  // anywhere.
  for (const int room : {0, 1, 16, 100}) {
    SCOPED_TRACE(room);
    StringSink sink;
    TextOutput output(sink);
    std::string expected;
    // Enough lines of the widest numbers that some land on a block's end.
    for (int round = 0; round < 4000; ++round) {
      const std::int64_t b = values[static_cast<std::size_t>(round) % std::size(values)];
      // Stays 20 characters wide in every round. With a and b at the minimum too, a line takes 3 *
      // 20 + 3 = 63 bytes, exactly MAX_LINE.
      const std::int64_t c = std::numeric_limits<std::int64_t>::min() + round;
      const auto expect = [&](std::int64_t a) {
        expected += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + "\n";
      };
      if (room == 0) {
        for (const std::int64_t a : values) {
          TextOutputTesting::put_line(output, a, b, c);
          expect(a);
        }
      }
      const auto per_group = static_cast<std::size_t>(room);
      // Room 1 makes 16 groups of one line, 16 one full group, and 100 one group that leaves 84
      // lines of its room unused, which must not reach the sink. With room 0 the step would be 0,
      // hence the check in the condition.
      for (std::size_t group = 0; room != 0 && group < std::size(values); group += per_group) {
        TextOutput::Lines lines(output, room);
        for (std::size_t i = group; i < std::min(group + per_group, std::size(values)); ++i) {
          TextOutputTesting::put_line(lines, values[i], b, c);
          expect(values[i]);
        }
      }
      if (round % 3 == 0) {
        output.put_char('.');
        expected += '.';
      }
    }
    ASSERT_TRUE(output.flush());
    ASSERT_GT(expected.size(), 3 * OUTPUT_BLOCK_SIZE);
    EXPECT_EQ(sink.text(), expected);
  }
}

// Heads of every width, from one digit and one to three digits and two, with last numbers of
// every width, in groups of lines that land on blocks' ends.
TEST(TextOutput, WritesLinesFromReadyHeads) {
  // 999 and 99 are the largest numbers line_head accepts: "999 99 " fills all 7 bytes of a head's
  // text.
  const std::uint32_t firsts[] = {0, 7, 10, 42, 99, 100, 999};
  const std::uint32_t seconds[] = {0, 9, 10, 99};
  const std::int64_t lasts[] = {0,    5,  10,          999,
                                1000, -1, 19327352823, std::numeric_limits<std::int64_t>::min()};
  StringSink sink;
  TextOutput output(sink);
  std::string expected;
  for (int round = 0; round < 800; ++round) {
    TextOutput::Lines lines(output, static_cast<int>(std::size(firsts) * std::size(seconds)));
    for (const std::uint32_t first : firsts) {
      for (const std::uint32_t second : seconds) {
        // The round shifts the index, so within 8 rounds each head meets each last number: 7 and 9
        // give index 0 in round 0 and index 1 in round 1.
        const std::int64_t last =
            lasts[(first + second + static_cast<std::uint32_t>(round)) % std::size(lasts)];
        lines.put_line(TextOutput::line_head(first, second), last);
        expected += std::to_string(first) + " " + std::to_string(second) + " " +
                    std::to_string(last) + "\n";
      }
    }
  }
  ASSERT_TRUE(output.flush());
  ASSERT_GT(expected.size(), 3 * OUTPUT_BLOCK_SIZE);
  EXPECT_EQ(sink.text(), expected);
}

TEST(TextOutputDeathTest, NothingIsPutOrFlushedWhileLinesLive) {
  StringSink sink;
  TextOutput output(sink);
  // Declared after output and so destroyed first, which its destructor needs, as it sets how much
  // of output's block is used.
  const TextOutput::Lines lines(output, 1);
  // Where asserts are live; elsewhere the calls run, and what they write is of no meaning.
  EXPECT_DEBUG_DEATH(output.put_char('x'), "nothing is put while a Lines lives");
  EXPECT_DEBUG_DEATH(output.flush(), "nothing is flushed while a Lines lives");
}

TEST(TextOutput, GathersSmallPiecesIntoBlocks) {
  PieceSink sink(std::string::npos);
  TextOutput output(sink);
  std::string expected;
  for (int i = 0; i < 50000; ++i) {
    TextOutputTesting::put_int(output, i);
    output.put_char('\n');
    expected += std::to_string(i) + "\n";
  }
  ASSERT_TRUE(output.flush());
  EXPECT_EQ(sink.text(), expected);
  // The text is 288890 bytes, so at most 4 + 1 = 5 writes are allowed: a block goes out early only
  // when the next put might not fit.
  EXPECT_LE(sink.writes(), static_cast<int>(expected.size() / OUTPUT_BLOCK_SIZE) + 1);
}

TEST(TextOutput, RetriesShortWrites) {
  PieceSink sink(3);
  TextOutput output(sink);
  const std::string text(OUTPUT_BLOCK_SIZE + 10, 'q');
  TextOutputTesting::put(output, text);
  ASSERT_TRUE(output.flush());
  EXPECT_EQ(sink.text(), text);
}

TEST(TextOutput, RepeatsAByteAcrossBlocks) {
  for (std::uint64_t count : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{OUTPUT_BLOCK_SIZE},
                              std::uint64_t{3 * OUTPUT_BLOCK_SIZE + 7}}) {
    StringSink sink;
    TextOutput output(sink);
    // This byte shifts the run that follows: a count of one whole block is split into 65535 bytes
    // and 1.
    output.put_char('a');
    output.put_repeated('\n', count);
    output.put_char('z');
    ASSERT_TRUE(output.flush());
    EXPECT_EQ(sink.text(), "a" + std::string(count, '\n') + "z");
  }
}

TEST(TextOutput, StopsRepeatingOnceAWriteFails) {
  PieceSink sink(std::string::npos, 100, ENOSPC);
  TextOutput output(sink);
  // The first full block gets 100 bytes through before a write fails; put_repeated then sees
  // error_ and leaves its loop.
  output.put_repeated('\n', std::uint64_t{1} << 40);  // would take hours if it went on
  EXPECT_FALSE(output.flush());
  EXPECT_EQ(sink.text(), std::string(100, '\n'));
}

TEST(TextOutput, AFailedWriteIsKeptAndLaterOutputDropped) {
  PieceSink sink(std::string::npos, 10, ENOSPC);
  TextOutput output(sink);
  TextOutputTesting::put(output, "0123456789abcdef");
  EXPECT_FALSE(output.flush());
  EXPECT_EQ(output.error(), ENOSPC);
  // Still copied into the block, since put does not look at the error; flush then discards it and
  // returns false.
  TextOutputTesting::put(output, "more");
  EXPECT_FALSE(output.flush());
  EXPECT_EQ(sink.text(), "0123456789");
}

}  // namespace
