#include "submission_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "border_lines.h"
#include "case_tables.h"
#include "text_input.h"
#include "x86/kernels.h"
#include "x86/testing.h"

namespace {

// What a tidy-line parser made of the line at the start of a block.
struct TidyResult {
  std::ptrdiff_t newline = -1;  // the newline's offset, or -1 when the line was refused
  Submission entry;
};

// The block as TextInput leaves it: `content`, the newline after it, zeros up to the read-ahead.
struct Block {
  explicit Block(const std::string& content)
      : bytes(content + '\n' + std::string(INPUT_READ_AHEAD, '\0')), size(content.size()) {}
  std::string_view view() const { return {bytes.data(), size}; }
  std::string bytes;
  std::size_t size;
};

template <typename Parse>
TidyResult parse_with(Parse parse, const Block& block) {
  TidyResult result;
  const char* newline = parse(block.view(), result.entry);
  if (newline != nullptr) result.newline = newline - block.view().data();
  return result;
}

// Whether a tidy line is one the vector form must take: at most 15 bytes, a contestant and a
// problem of at most 4 digits, a time of at most 8.
bool vector_sized(const std::string& line) {
  const std::size_t space1 = line.find(' ');
  const std::size_t space2 = line.find(' ', space1 + 1);
  const std::size_t space3 = line.find(' ', space2 + 1);
  return line.size() <= 15 && space1 <= 4 && space2 - space1 - 1 <= 4 && space3 - space2 - 1 <= 8;
}

// Checks the vector form against the portable one on `line` followed by `after`.
void expect_agreement(const std::string& line, const std::string& after) {
  const Block block(line + after);
  const TidyResult portable = parse_with(parse_tidy_line, block);
  const TidyResult vector = parse_with(parse_tidy_line_avx2, block);
  if (vector.newline >= 0) {
    ASSERT_EQ(vector.newline, portable.newline);
    EXPECT_EQ(vector.entry.contestant, portable.entry.contestant);
    EXPECT_EQ(vector.entry.problem, portable.entry.problem);
    EXPECT_EQ(vector.entry.time, portable.entry.time);
    EXPECT_EQ(vector.entry.verdict, portable.entry.verdict);
  } else if (portable.newline >= 0) {
    // Refused only when the portable form's line is too long for the vector.
    const std::string portable_line(
        block.view().substr(0, static_cast<std::size_t>(portable.newline)));
    EXPECT_FALSE(vector_sized(portable_line)) << "the vector form refused a line it must take";
  }
}

TEST(TidyLineAvx2, AgreesWithThePortableParser) {
  if (!AVX2_KERNELS.runs_here()) GTEST_SKIP() << "this CPU lacks AVX2, BMI or BMI2";
  for (const std::string& line : tidy_border_lines()) {
    SCOPED_TRACE("line \"" + line + "\"");
    // Followed by more lines, by the block's end right after its newline, or cut by the end.
    expect_agreement(line, "\n7 7 7 C\n");
    expect_agreement(line, "\n");
    expect_agreement(line, "");
    // Cut by the block's end at every byte.
    for (std::size_t cut = 0; cut < line.size(); ++cut) expect_agreement(line.substr(0, cut), "");
  }
}

TEST(TidyLineAvx2, AgreesOnRandomLines) {
  if (!AVX2_KERNELS.runs_here()) GTEST_SKIP() << "this CPU lacks AVX2, BMI or BMI2";
  std::mt19937 random(11);
  const char alphabet[] = "0123456789  \r\tCI\x80";
  int taken = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    if (round % 2 == 0) {
      // Tidy lines of every width: numbers of 1 to 9 digits, LF or CR LF.
      for (int field = 0; field < 3; ++field) {
        const int digits = static_cast<int>(random() % 9) + 1;
        for (int d = 0; d < digits; ++d) line += static_cast<char>('0' + random() % 10);
        line += ' ';
      }
      line += "CIE?"[random() % 4];
      if (random() % 3 == 0) line += '\r';
      taken += vector_sized(line) ? 1 : 0;
    } else {
      const std::size_t size = random() % 20;
      for (std::size_t i = 0; i < size; ++i) line += alphabet[random() % (sizeof alphabet - 1)];
    }
    SCOPED_TRACE("round " + std::to_string(round));
    expect_agreement(line, "\n1 1 1 C\n");
    expect_agreement(line, "");
  }
  EXPECT_GT(taken, 1000) << "the generator must reach lines the vector form takes";
}

// The tables' entries and flags after a tidy-line loop, for comparing two loops.
std::vector<std::int64_t> recorded(const CaseTables& tables) {
  std::vector<std::int64_t> values = {tables.submission_count};
  for (int i = 1; i <= tables.submission_count; ++i) {
    const Submission& s = tables.submissions[i];
    values.insert(values.end(), {s.contestant, s.problem, s.time, s.verdict});
  }
  for (int c = 1; c <= MAX_CONTESTANTS; ++c) {
    values.push_back(tables.contestant_seen[c]);
    for (int p = 1; p <= MAX_PROBLEMS; ++p) values.push_back(tables.problem_solved[c][p]);
  }
  return values;
}

// Whole lines and then part of one, which ends at the newline after the block and so must be
// left. Windows start where a line starts; with eight-byte lines they start every 64 bytes,
// and a seven-byte part after 7 or 15 of them leaves the block's end 63 bytes from a window's
// start, the last byte a window sees.
TEST(TidyLineAvx2, LeavesTheLineTheBlockEndsInAtEveryDistance) {
  if (!AVX2_KERNELS.runs_here()) GTEST_SKIP() << "this CPU lacks AVX2, BMI or BMI2";
  for (const std::string whole : {"1 1 1 C\n", "10 1 1 C\n", "1 2 100 I\r\n"}) {
    for (const std::string part : {"5 5 5 C", "55 5 5 C", "5 5 5", "5 5 5 C\r"}) {
      for (int lines = 0; lines < 24; ++lines) {
        std::string content;
        for (int i = 0; i < lines; ++i) content += whole;
        const std::size_t whole_bytes = content.size();
        content += part;
        SCOPED_TRACE(testing::Message()
                     << lines << " lines of \"" << whole << "\" and \"" << part << '"');
        const Block block(content);
        CaseTables portable_tables;
        CaseTables vector_tables;
        EXPECT_EQ(read_tidy_lines_portable(block.view(), portable_tables), whole_bytes);
        EXPECT_EQ(read_tidy_lines_avx2(block.view(), vector_tables), whole_bytes);
        EXPECT_EQ(recorded(vector_tables), recorded(portable_tables));
      }
    }
  }
}

// Checks the vector loop against the portable one on a block of `content`: the vector loop may
// stop earlier, at a tidy line it leaves, never later, and both record the same up to there.
void expect_loops_agree(const std::string& content) {
  const Block block(content);
  CaseTables portable_tables;
  CaseTables vector_tables;
  const std::size_t portable = read_tidy_lines_portable(block.view(), portable_tables);
  const std::size_t vector = read_tidy_lines_avx2(block.view(), vector_tables);
  ASSERT_LE(vector, portable);
  if (vector < portable) {
    Submission entry;
    const char* newline = parse_tidy_line(block.view().substr(vector), entry);
    ASSERT_NE(newline, nullptr) << "stopped at a line the portable loop did not take";
    EXPECT_FALSE(vector_sized(std::string(block.view().data() + vector, newline)))
        << "stopped at a line it must take";
    // Both agree on what was read up to there.
    const Block prefix(content.substr(0, vector));
    CaseTables prefix_tables;
    ASSERT_EQ(read_tidy_lines_portable(prefix.view(), prefix_tables), vector);
    EXPECT_EQ(recorded(vector_tables), recorded(prefix_tables));
  } else {
    EXPECT_EQ(recorded(vector_tables), recorded(portable_tables));
  }
}

TEST(TidyLineAvx2, ReadsBlocksAsThePortableLoopDoes) {
  if (!AVX2_KERNELS.runs_here()) GTEST_SKIP() << "this CPU lacks AVX2, BMI or BMI2";
  std::mt19937 random(5);
  int long_blocks = 0;
  for (int round = 0; round < 3000; ++round) {
    // Tidy lines of every width, with now and then a line the vector form leaves (a long
    // number, a sign, out of range) or one that ends the loop (blank, short).
    std::string content;
    const int lines = static_cast<int>(random() % 40);
    for (int i = 0; i < lines; ++i) {
      switch (random() % 12) {
        case 0: content += "1 1 123456789 C"; break;
        case 1: content += "12345 1 1 I"; break;
        case 2: content += "+1 1 1 C"; break;
        case 3: content += "101 1 5 C"; break;
        case 4: content += random() % 4 == 0 ? "" : "7 7"; break;
        default:
          content += std::to_string(random() % 100 + 1) + " " + std::to_string(random() % 9 + 1) +
                     " " + std::to_string(random() % (random() % 2 == 0 ? 300 : 100000)) + " " +
                     "CIE"[random() % 3];
      }
      content += random() % 5 == 0 ? "\r\n" : "\n";
    }
    // The block ends inside a line, one that would be tidy if its newline followed.
    if (random() % 3 == 0) content += random() % 2 == 0 ? "5 5 5" : "5 5 5 C";
    long_blocks += content.size() > 128 ? 1 : 0;
    SCOPED_TRACE("round " + std::to_string(round));
    expect_loops_agree(content);
  }
  EXPECT_GT(long_blocks, 1000) << "the generator must reach blocks of several windows";
}

// In a window of digits and spaces, a line shorter than a tidy one (7 bytes) or longer than
// the vector form takes (15) is known by its key alone: its newline is where no layout has its
// end. These lines of every length have spaces where a layout has them (the byte after the
// verdict a space too), then digits, and a verdict before their newline; the lines around them
// keep the window clean. From 32 bytes on the newline's bit lies above a 32-bit key.
TEST(TidyLineAvx2, LeavesLinesOfOtherLengthsInCleanWindows) {
  if (!AVX2_KERNELS.runs_here()) GTEST_SKIP() << "this CPU lacks AVX2, BMI or BMI2";
  int above_32_bits = 0;
  for (const std::string head : {"1 1 1 1 ", "12 3 45 6 ", "1 2 3456789 1 "}) {
    for (std::size_t length = 1; length < 48; ++length) {
      std::string line = head.substr(0, length);
      while (line.size() < length) line += static_cast<char>('0' + line.size() % 10);
      line.back() = 'C';
      SCOPED_TRACE("line \"" + line + "\"");
      above_32_bits += length >= 32 ? 1 : 0;
      // At a window's start, and after one or two tidy lines.
      for (int lines_before = 0; lines_before < 3; ++lines_before) {
        std::string content;
        for (int i = 0; i < lines_before; ++i) content += "5 5 5 C\n";
        content += line;
        content += "\n6 6 6 I\n";
        expect_loops_agree(content);
      }
    }
  }
  EXPECT_GT(above_32_bits, 0);
}

// Lines at the tables' limits and just past them, on both sides: the vector form tells those
// that index the tables with its own compare, and must record the same lines as the portable loop.
TEST(TidyLineAvx2, RecordsTheLinesThatIndexTheTables) {
  if (!AVX2_KERNELS.runs_here()) GTEST_SKIP() << "this CPU lacks AVX2, BMI or BMI2";
  const std::string lines[] = {"1 1 5 C",   "100 9 5 C",  "0 1 5 C",    "101 1 5 C", "1 0 5 C",
                               "1 10 5 C",  "100 10 5 C", "0 0 5 C",    "99 8 5 I",  "2 9 5 C",
                               "100 1 5 I", "1000 1 5 C", "1 9999 5 C", "50 5 5 C"};
  for (const std::string& odd : lines) {
    SCOPED_TRACE("line \"" + odd + "\"");
    std::string content;
    for (const std::string& line : lines) {
      content += line == odd ? "7 7 7 C" : odd;  // mostly the line, once another
      content += '\n';
      content += line;
      content += '\n';
    }
    expect_loops_agree(content);
  }
  // Each line that indexes the tables is recorded, and only those.
  std::string content;
  for (const std::string& line : lines) content += line + '\n';
  const Block block(content);
  CaseTables tables;
  ASSERT_EQ(read_tidy_lines_avx2(block.view(), tables), content.size());
  EXPECT_EQ(tables.submission_count, 6);
}

// A case fills up inside a window, wherever the window starts. Windows start where a line
// starts: a 15-byte line and six 8-byte lines fill one to 63 bytes, and eight 8-byte lines fill
// one exactly, so after `shift` windows of the first kind the windows start at counts of
// 7 * shift plus multiples of eight, and over eight shifts at every count from 992 to 999, each
// with eight lines in it. Exactly the first MAX_SUBMISSIONS lines are recorded, as the portable
// loop records them.
TEST(TidyLineAvx2, RecordsUpToAFullCaseWhereverAWindowStarts) {
  if (!AVX2_KERNELS.runs_here()) GTEST_SKIP() << "this CPU lacks AVX2, BMI or BMI2";
  for (int shift = 0; shift < 8; ++shift) {
    SCOPED_TRACE(testing::Message() << shift << " windows of seven lines");
    std::string content;
    int lines = 0;
    for (int w = 0; w < shift; ++w, lines += 7) {
      content += "2 3 12345678 I\n";
      for (int i = 0; i < 6; ++i) content += "1 1 1 C\n";
    }
    for (; lines < MAX_SUBMISSIONS + 16; ++lines) content += "1 1 1 C\n";
    expect_loops_agree(content);
    const Block block(content);
    CaseTables tables;
    ASSERT_EQ(read_tidy_lines_avx2(block.view(), tables), content.size());
    EXPECT_EQ(tables.submission_count, MAX_SUBMISSIONS);
  }
}

// A window of lines of digits and spaces with graphic verdicts is read without the checks line
// by line; one other byte anywhere in it, of any kind the checks are there for, must bring them
// back, for the line it is in and no other.
TEST(TidyLineAvx2, ReadsWindowsWithOneOddByteAsThePortableLoopDoes) {
  if (!AVX2_KERNELS.runs_here()) GTEST_SKIP() << "this CPU lacks AVX2, BMI or BMI2";
  const std::string lines =
      "7 3 120 C\n42 1 5 I\n100 9 0 E\n1 1 1 C\n9 2 3000 I\n55 5 55 X\n3 4 5 6\n"
      "12 7 299 C\n8 8 8 I\n61 1 17 C\n2 9 1 C\n99 3 250 I\n4 4 44 C\n70 2 9 I\n";
  ASSERT_GT(lines.size(), 128U) << "the lines must fill more than two windows";
  for (const char odd : {'\r', '\t', '\v', '\f', ' ', '\0', 'x', '-', '\x80', '\n'}) {
    for (std::size_t at = 0; at < lines.size(); ++at) {
      std::string content = lines;
      content[at] = odd;
      SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(odd) << " at " << at);
      expect_loops_agree(content);
    }
  }
}

}  // namespace
