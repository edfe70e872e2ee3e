// Reading one case's judge log into the case tables, with presence flags and solved counts.
#pragma once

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

// Discards exactly one character of input, "\r\n" counting as one; nothing at the end.
void skip_first_separator(TextInput& input);

// Reads lines until the case ends (blank or short line, or end of input), storing submissions
// from entry 1 and keeping contestant_seen, problem_solved and solved_count. Lines with a
// contestant outside 1..100, a problem outside 1..9 or a number outside 32 bits are skipped, as
// are lines past MAX_SUBMISSIONS; the case goes on after them.
void read_submissions(TextInput& input, CaseTables& tables, bool first_case);
