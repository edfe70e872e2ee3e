// Reading one case's judge log into the case tables, with presence flags and solved counts.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "case_tables.h"
#include "text_input.h"

// What the pattern "%d %d %d %c" made of one line.
struct ParsedLine {
  int fields = 0;          // fields converted, in order; 4 on success
  bool in_32_bits = true;  // false when a converted number lies outside the 32-bit signed range
};

// Applies "%d %d %d %c" to `line`, filling `entry` with the fields it converts, in order. NUL
// bytes inside the line are ordinary characters.
ParsedLine parse_submission_line(TerminatedLine line, Submission& entry);

// The fast path of parse_submission_line, for a tidy line at the start of `block`: three
// unsigned numbers of at most TIDY_DIGITS digits and a verdict, one space apart, "\n" or "\r\n"
// right after the verdict, the shape that nearly every log line has. Fills `entry` as
// "%d %d %d %c" would and returns where the line's newline is, or nullptr when the line is not
// tidy. A newline must follow the block.
inline constexpr std::ptrdiff_t TIDY_DIGITS = 9;
static_assert(
    [] {
      std::int64_t largest = 1;
      for (std::ptrdiff_t d = 0; d < TIDY_DIGITS; ++d) largest *= 10;
      return largest - 1 <= INT32_MAX;
    }(),
    "a number of TIDY_DIGITS digits fits 32 bits, and the 32-bit unsigned sum that parses it");
const char* parse_tidy_line(std::string_view block, Submission& entry);

// Keeps contestant_seen and problem_solved for `entry`, which indexes the tables, and returns the
// slot it is to be stored in, entry count + 1, in a case that has room for it (solved_count is
// counted from problem_solved once the case is read); `count` stands for submission_count,
// which the caller keeps in a register and writes back.
inline Submission* record_submission_in_room(CaseTables& tables, std::int32_t& count,
                                             const Submission& entry) {
  assert(indexes_tables(entry));
  assert(count < MAX_SUBMISSIONS && "the case has room");
  // An accepted verdict solves the problem, and a second one changes nothing. Verdicts follow no
  // pattern, so this is arithmetic rather than a branch; the flag is one load from the table of
  // verdicts, where a compare takes three instructions.
  tables.problem_solved[entry.contestant].add_if(
      entry.problem, VERDICT_EFFECTS[static_cast<unsigned char>(entry.verdict)].accepted);
  tables.contestant_seen.mark(entry.contestant);
  return &tables.submissions[++count];
}

// As record_submission_in_room, or nullptr, recording nothing, when the case is full.
inline Submission* record_submission_place(CaseTables& tables, std::int32_t& count,
                                           const Submission& entry) {
  if (count == MAX_SUBMISSIONS) return nullptr;  // the case is full
  return record_submission_in_room(tables, count, entry);
}

// Records `entry`, which indexes the tables, as record_submission_place says, and stores it.
inline void record_submission(CaseTables& tables, std::int32_t& count, const Submission& entry) {
  if (Submission* slot = record_submission_place(tables, count, entry)) *slot = entry;
}

// The portable reading kernel (stage_kernels.h): reads the tidy lines at the front of `block`
// that end inside it, one after another, recording each that indexes the tables; stops at the
// first other line. Returns the bytes it consumed. A newline must follow the block.
std::size_t read_tidy_lines_portable(std::string_view block, CaseTables& tables);

// Discards exactly one character of input, "\r\n" counting as one; nothing at the end.
void skip_first_separator(TextInput& input);

// Reads lines until the case ends (blank or short line, or end of input), storing submissions
// from entry 1 and keeping contestant_seen, problem_solved and solved_count. Lines with a
// contestant outside 1..100, a problem outside 1..9 or a number outside 32 bits are skipped, as
// are lines past MAX_SUBMISSIONS; the case goes on after them.
void read_submissions(TextInput& input, CaseTables& tables, bool first_case);
