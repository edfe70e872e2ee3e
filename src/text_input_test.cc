/*
 * Checks that TextInput gives the same lines and bytes however its source splits them into reads.
 * The sources hand over few bytes per read, so a block can end inside a line, between a CR and its
 * newline, or near the length limit. A table of inputs goes through read_line at several piece
 * sizes; other tests mix calls that take bytes, lines and the rest of a line, which share one read
 * position, and check that the end or a failed read is final.
 */
#include "text_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "stream_doubles.h"

namespace {

// Every line that read_line returns for `bytes`, served `piece` bytes per read.
std::vector<std::string> lines_of(std::string_view bytes, std::size_t piece) {
  PieceSource source(bytes, piece);
  TextInput input(source);
  std::vector<std::string> lines;
  // The view lasts only until the next read_line, so the loop copies each line into a string of
  // its own.
  TerminatedLine line;
  while (input.read_line(line)) lines.emplace_back(line.view());
  return lines;
}

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// Past LINE_LIMIT by 904 bytes. It must stay above kLinesCases, which copies it, since the globals
// of one file are initialised in the order they are defined.
const std::string kLong(5000, 'x');
const std::string kLimit(LINE_LIMIT, 'y');

const LinesCase kLinesCases[] = {
    {"empty input has no line", "", {}},
    {"plain lines", "a b\ncd\n", {"a b", "cd"}},
    {"blank lines are empty", "\n\nx\n", {"", "", "x"}},
    {"last line without newline", "a\nb", {"a", "b"}},
    {"crlf endings are dropped", "a\r\n\r\nb\r\n", {"a", "", "b"}},
    {"only the cr before the newline is dropped", "a\r\r\n", {"a\r"}},
    {"a cr at the very end stays", "a\r", {"a\r"}},
    {"a cr inside a line stays", "a\rb\n", {"a\rb"}},
    {"nul bytes are ordinary bytes", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    {"long lines keep their first bytes",
     kLong + "\nnext\n",
     {kLong.substr(0, LINE_LIMIT), "next"}},
    {"long line without newline", kLong, {kLong.substr(0, LINE_LIMIT)}},
    {"a line at the limit is whole", kLimit + "\n", {kLimit}},
    {"the cr past the limit is the ending", kLimit + "\r\n", {kLimit}},
    {"a long crlf line is cut", kLimit + "z\r\n", {kLimit}},
};

TEST(ReadLine, SameLinesWhereverTheBlocksBreak) {
  for (const LinesCase& c : kLinesCases) {
    SCOPED_TRACE(c.name);
    // Pieces of 1 put every CR and its newline in separate blocks; 4095 ends a block one byte
    // short of LINE_LIMIT; the last size serves each case in a single read.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7},
                              std::size_t{4095}, INPUT_BLOCK_SIZE}) {
      EXPECT_EQ(lines_of(c.bytes, piece), c.lines) << "piece " << piece;
    }
  }
}

TEST(ReadLine, LinesLongerThanABlockAreDroppedPastTheLimit) {
  const std::string huge(3 * INPUT_BLOCK_SIZE + 5, 'h');
  EXPECT_EQ(lines_of(huge + "\nafter\n", INPUT_BLOCK_SIZE),
            (std::vector<std::string>{huge.substr(0, LINE_LIMIT), "after"}));
}

TEST(TextInput, CharactersAndLinesShareOnePosition) {
  PieceSource source("12 rest\nnext\n", 2);
  TextInput input(source);
  EXPECT_EQ(input.peek_char(), '1');
  EXPECT_EQ(input.get_char(), '1');
  EXPECT_EQ(input.get_char(), '2');
  // The block "12" is used up, so the skip must go through " r", "es" and "t\n" to pass the
  // newline.
  input.skip_line();
  TerminatedLine line;
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(line.view(), "next");
  EXPECT_EQ(input.get_char(), -1);
  EXPECT_EQ(input.peek_char(), -1);
  input.skip_line();  // harmless at the end
  EXPECT_FALSE(input.read_line(line));
  EXPECT_EQ(input.error(), 0);
}

TEST(TextInput, BufferedIsTheRestOfTheBlockWithANewlineAfterIt) {
  PieceSource source("ab\ncd", 4);  // blocks "ab\nc" and "d"
  TextInput input(source);
  EXPECT_TRUE(input.buffered().empty());  // no block yet
  TerminatedLine line;
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(input.buffered(), "c");
  EXPECT_EQ(input.buffered().data()[1], '\n');
  input.consume(1);
  EXPECT_TRUE(input.buffered().empty());
  ASSERT_TRUE(input.read_line(line));  // reads on in the next block
  EXPECT_EQ(line.view(), "d");
}

// Ends once and then has more, as a terminal has after Ctrl-D.
class EndsOnceSource final : public ByteSource {
 public:
  TransferResult read(std::span<char> into) override {
    // Only the second read returns no bytes; the reads after it would give "x\n" again, which a
    // TextInput that asked once more would return as a line.
    if (reads_++ == 1) return {0, 0};
    into[0] = 'x';
    into[1] = '\n';
    return {2, 0};
  }

 private:
  int reads_ = 0;
};

TEST(TextInput, TheEndIsFinal) {
  EndsOnceSource source;
  TextInput input(source);
  TerminatedLine line;
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(line.view(), "x");
  EXPECT_FALSE(input.read_line(line));
  EXPECT_FALSE(input.read_line(line)) << "read on after the end";
  EXPECT_EQ(input.peek_char(), -1);
  EXPECT_EQ(input.get_char(), -1);
  input.skip_line();
  EXPECT_TRUE(input.buffered().empty());
}

TEST(TextInput, BytesAboveSevenBitsAreNotEndOfInput) {
  // As a signed char, 0xff is -1, the value that means the end; the cast to unsigned char in
  // get_char keeps it at 255.
  PieceSource source("\xff", 1);
  TextInput input(source);
  EXPECT_EQ(input.get_char(), 0xff);
  EXPECT_EQ(input.get_char(), -1);
}

TEST(TextInput, AFailedReadEndsTheInputAndIsKept) {
  PieceSource source("one\ntwo", 3, EIO);
  TextInput input(source);
  TerminatedLine line;
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(line.view(), "one");
  ASSERT_TRUE(input.read_line(line));  // the failure ends the last line, as the end would
  EXPECT_EQ(line.view(), "two");
  EXPECT_FALSE(input.read_line(line));
  // read_line returns false at the end and after a failure alike, so error() is what tells them
  // apart.
  EXPECT_EQ(input.error(), EIO);
  EXPECT_EQ(input.get_char(), -1);
}

}  // namespace
