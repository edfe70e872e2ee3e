#include "submission_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "border_lines.h"
#include "stage_kernels.h"
#include "stream_doubles.h"

namespace {

struct ParseCase {
  std::string line;
  int fields;
  Submission entry;  // compared field by field up to `fields`
  bool in_32_bits = true;
};

const ParseCase kParseCases[] = {
    {"3 1 11 C", 4, {3, 1, 11, 'C'}},
    {"  3\t1   11  I  trailing words", 4, {3, 1, 11, 'I'}},
    {"3 1 11C", 4, {3, 1, 11, 'C'}},                   // verdict glued to the time
    {"3 1 11 Compile", 4, {3, 1, 11, 'C'}},            // a word gives its first letter
    {"3 1 11 c", 4, {3, 1, 11, 'c'}},                  // lower case is kept as it is
    {"+3 -1 -0011 E", 4, {3, -1, -11, 'E'}},           // signs and leading zeros
    {"3\v1\f11\r C", 4, {3, 1, 11, 'C'}},              // every C-locale white space
    {"3 1 10.5 C", 4, {3, 1, 10, '.'}},                // the fraction's point is the verdict
    {"3 1 0x1 C", 4, {3, 1, 0, 'x'}},                  // no hexadecimal
    {std::string("3 1 1 \0", 7), 4, {3, 1, 1, '\0'}},  // a NUL byte is a character
    {"2147483647 -2147483648 0 C", 4, {2147483647, -2147483648, 0, 'C'}},
    {"2147483648 1 1 C", 4, {0, 1, 1, 'C'}, false},
    {"1 1 -2147483649 C", 4, {1, 1, 0, 'C'}, false},
    {"1 1 99999999999999999999999 C", 4, {1, 1, 0, 'C'}, false},
    {"", 0, {}},
    {"   \t ", 0, {}},
    {"3", 1, {3}},
    {"3 1", 2, {3, 1}},
    {"3 1 11", 3, {3, 1, 11}},
    {"3 1 11   ", 3, {3, 1, 11}},
    {"3,1,11 C", 1, {3}},
    {"+-5 1 1 C", 0, {}},
    {"-+5 1 1 C", 0, {}},
    {"3 - 1 1 C", 1, {3}},
    {"C 3 1 11", 0, {}},
    {std::string("3\0 1 1 C", 8), 1, {3}},
};

// The first `fields` numeric fields of an entry (the verdict is compared apart).
std::vector<std::int32_t> converted(const Submission& entry, int fields) {
  std::vector<std::int32_t> numbers = {entry.contestant, entry.problem, entry.time};
  numbers.resize(static_cast<std::size_t>(std::min(fields, 3)));
  return numbers;
}

TEST(ParseSubmissionLine, FollowsTheFormattedInputPattern) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    Submission entry;
    const ParsedLine parsed = parse_submission_line(c.line, entry);
    ASSERT_EQ(parsed.fields, c.fields);
    EXPECT_EQ(parsed.in_32_bits, c.in_32_bits);
    if (c.in_32_bits) {
      EXPECT_EQ(converted(entry, c.fields), converted(c.entry, c.fields));
    }
    if (c.fields == 4) {
      EXPECT_EQ(entry.verdict, c.entry.verdict);
    }
  }
}

// One case read from `log`, with what is left of the input after it.
struct ReadResult {
  CaseTables tables;
  std::vector<std::string> rest;
};

ReadResult read_case(std::string_view log, bool first_case, std::size_t piece = 5) {
  PieceSource source(log, piece);
  TextInput input(source);
  ReadResult result;
  read_submissions(input, result.tables, first_case);
  TerminatedLine line;
  while (input.read_line(line)) result.rest.emplace_back(line.view());
  return result;
}

std::vector<int> seen_contestants(const CaseTables& tables) {
  std::vector<int> seen;
  for (int c = 1; c <= MAX_CONTESTANTS; ++c) {
    if (tables.contestant_seen[c] != 0) seen.push_back(c);
  }
  return seen;
}

struct StoredEntry {
  int contestant, problem, time;
  char verdict;
  bool operator==(const StoredEntry&) const = default;
};

std::vector<StoredEntry> stored(const CaseTables& tables) {
  std::vector<StoredEntry> entries;
  for (int i = 1; i <= tables.submission_count; ++i) {
    const Submission& s = tables.submissions[i];
    entries.push_back({s.contestant, s.problem, s.time, s.verdict});
  }
  return entries;
}

struct CaseShape {
  const char* name;
  std::string log;
  bool first_case;
  std::vector<StoredEntry> entries;
  std::vector<std::string> rest;  // lines left for the cases after this one
};

const CaseShape kCaseShapes[] = {
    {"first case skips one separator", "\n1 2 10 C\n\nnext\n", true, {{1, 2, 10, 'C'}}, {"next"}},
    {"crlf separator counts as one",
     "\r\n1 2 10 C\r\n\r\nnext\r\n",
     true,
     {{1, 2, 10, 'C'}},
     {"next"}},
    {"missing separator eats a digit", "12 1 10 C\n", true, {{2, 1, 10, 'C'}}, {}},
    {"later cases skip nothing", "12 1 10 C\n", false, {{12, 1, 10, 'C'}}, {}},
    {"blank first line: no submissions", "\n\n1 1 1 C\n", true, {}, {"1 1 1 C"}},
    {"two numbers end the case", "1 1 5 C\n1 1\n2 2 2 C\n", false, {{1, 1, 5, 'C'}}, {"2 2 2 C"}},
    {"white space alone ends the case",
     "1 1 5 C\n \t \n2 2 2 C\n",
     false,
     {{1, 1, 5, 'C'}},
     {"2 2 2 C"}},
    {"end of input ends the case", "1 1 5 C\n2 1 7 I", false, {{1, 1, 5, 'C'}, {2, 1, 7, 'I'}}, {}},
    {"out of range lines are skipped",
     "0 1 1 C\n101 1 1 C\n1 0 1 C\n1 10 1 C\n-1 1 1 C\n1 1 4294967296 C\n5 9 1 C\n100 1 2 I\n",
     false,
     {{5, 9, 1, 'C'}, {100, 1, 2, 'I'}},
     {}},
    {"neutral and rejected verdicts are stored",
     "1 1 1 E\n1 1 2 I\n1 1 3 c\n",
     false,
     {{1, 1, 1, 'E'}, {1, 1, 2, 'I'}, {1, 1, 3, 'c'}},
     {}},
};

TEST(ReadSubmissions, CaseBoundariesAndStoredEntries) {
  for (const CaseShape& c : kCaseShapes) {
    SCOPED_TRACE(c.name);
    const ReadResult result = read_case(c.log, c.first_case);
    EXPECT_EQ(stored(result.tables), c.entries);
    EXPECT_EQ(result.rest, c.rest);
  }
}

TEST(ReadSubmissions, KeepsPresenceAndSolvedCounts) {
  const ReadResult result = read_case(
      "7 1 30 C\n"
      "7 1 15 C\n"  // a second accept of one problem does not count again
      "7 2 40 I\n"  // rejected only: not solved
      "9 3 1 c\n"   // lower case is neutral: present, nothing solved
      "7 3 50 C\n"
      "4 1 2 I\n"
      "200 1 1 C\n",  // skipped: makes nobody present
      false);
  const CaseTables& t = result.tables;
  EXPECT_EQ(seen_contestants(t), (std::vector<int>{4, 7, 9}));
  EXPECT_EQ(t.solved_count[7], 2);
  EXPECT_EQ(t.solved_count[9], 0);
  EXPECT_EQ(t.solved_count[4], 0);
  EXPECT_EQ(t.problem_solved[7][1], 1);
  EXPECT_EQ(t.problem_solved[7][2], 0);
  EXPECT_EQ(t.problem_solved[7][3], 1);
  EXPECT_EQ(t.problem_solved[9][3], 0);
  EXPECT_EQ(t.submission_count, 6);
}

TEST(ReadSubmissions, AFullCaseIgnoresFurtherLinesUntilItEnds) {
  // 999 lines, then the 1000th, the last a case has room for, then two more.
  std::string log;
  for (int i = 1; i <= 999; ++i) log += "1 1 " + std::to_string(i) + " I\n";
  log += "5 1 5 C\n";
  log += "2 1 5 C\n3 1 5 C\n\n4 1 1 C\n";
  const ReadResult result = read_case(log, false, 4096);
  const CaseTables& t = result.tables;
  EXPECT_EQ(t.submission_count, 1000);
  EXPECT_EQ(t.submissions[999].time, 999);
  EXPECT_EQ(t.submissions[1000].contestant, 5);
  EXPECT_EQ(seen_contestants(t), (std::vector<int>{1, 5}));
  EXPECT_EQ(t.solved_count[2], 0);
  EXPECT_EQ(result.rest, (std::vector<std::string>{"4 1 1 C"}));
}

TEST(ReadSubmissions, AnOverLongLineIsOneLine) {
  const std::string padding(20000, ' ');
  const ReadResult result = read_case("1 1 5 C" + padding + "tail 9 9 9 C\n2 2 6 I\n", false, 1000);
  EXPECT_EQ(stored(result.tables), (std::vector<StoredEntry>{{1, 1, 5, 'C'}, {2, 2, 6, 'I'}}));
}

// Each border line must be read as parse_submission_line reads it, whichever way the reader
// takes it.
TEST(ReadSubmissions, ReadsEveryLineAsTheGeneralParserDoes) {
  for (const std::string& line : tidy_border_lines()) {
    SCOPED_TRACE("line \"" + line + "\"");
    Submission entry;
    const ParsedLine parsed = parse_submission_line(line, entry);
    // A line before it loads the input's first block, where the line then lies.
    std::vector<StoredEntry> entries = {{5, 5, 5, 'C'}};
    std::vector<std::string> rest;
    if (parsed.fields < 4) {
      rest.emplace_back("7 7 7 C");  // the line ended the case
    } else {
      if (parsed.in_32_bits && entry.contestant >= 1 && entry.contestant <= MAX_CONTESTANTS &&
          entry.problem >= 1 && entry.problem <= MAX_PROBLEMS) {
        entries.push_back({entry.contestant, entry.problem, entry.time, entry.verdict});
      }
      entries.push_back({7, 7, 7, 'C'});
    }
    // In one block, where tidy lines are read in place, and a byte at a time, where none is.
    for (const std::size_t piece : {INPUT_BLOCK_SIZE, std::size_t{1}}) {
      const ReadResult result = read_case("5 5 5 C\n" + line + "\n7 7 7 C\n", false, piece);
      EXPECT_EQ(stored(result.tables), entries) << "pieces of " << piece;
      EXPECT_EQ(result.rest, rest) << "pieces of " << piece;
    }
  }
}

// The active table's reading kernel takes every tidy line, as the shape is spelt out here, and
// stops at the first other one: the lines before and after each border line are tidy, and the
// last line of the block, whose newline is the one after the block, is left. So does the
// portable one, which the others are measured by.
TEST(ReadTidyLines, TakesTheTidyLinesAndStopsAtTheFirstOther) {
  // Three numbers of 1 to 9 digits, a space after each, a verdict that is not white space, then
  // at most a CR.
  const auto tidy = [](const std::string& line) {
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
      const std::size_t start = at;
      while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
      if (at == start || at - start > 9 || at == line.size() || line[at] != ' ') return false;
      ++at;
    }
    if (at == line.size() ||
        std::string_view(" \t\n\v\f\r").find(line[at]) != std::string_view::npos) {
      return false;
    }
    ++at;
    if (at < line.size() && line[at] == '\r') ++at;
    return at == line.size();
  };
  const std::string before = "5 5 5 C\n", after = "7 7 7 C\n", last = "8 8 8 C";
  for (const std::string& line : tidy_border_lines()) {
    SCOPED_TRACE("line \"" + line + "\"");
    const bool is_tidy = tidy(line);
    // The block, then the newline after it and the bytes that may be loaded past that.
    std::string block = before;
    block.append(line).append("\n").append(after).append(last);
    std::string memory = block;
    memory.append("\n").append(INPUT_READ_AHEAD, '\0');
    const std::size_t expected = is_tidy ? block.size() - last.size() : before.size();
    for (const auto read_tidy_lines : {stage_kernels().read_tidy_lines, read_tidy_lines_portable}) {
      CaseTables tables;
      EXPECT_EQ(read_tidy_lines({memory.data(), block.size()}, tables), expected);
    }
    const std::string held = line + "\n";
    Submission entry;
    EXPECT_EQ(parse_tidy_line({held.data(), line.size()}, entry) != nullptr, is_tidy);
  }
}

TEST(SkipFirstSeparator, TakesOneCharacterOrOneLineEnding) {
  const struct {
    std::string bytes;
    int next;
  } cases[] = {{"\nx", 'x'}, {"\r\nx", 'x'},  {"\r\rx", '\r'},
               {"ab", 'b'},  {"\n\nx", '\n'}, {"", -1}};
  for (const auto& c : cases) {
    PieceSource source(c.bytes, 1);
    TextInput input(source);
    skip_first_separator(input);
    EXPECT_EQ(input.get_char(), c.next) << "input \"" << c.bytes << "\"";
  }
}

}  // namespace
