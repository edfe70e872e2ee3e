#include "submission_reader.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace {

// White space as the C locale's isspace has it.
constexpr bool is_space(char ch) {
  return ch == ' ' || (ch >= '\t' && ch <= '\r');
}
constexpr bool is_digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// One "%d" at `at`: skips white space, takes an optional sign and then at least one digit.
// Returns false, converting nothing, when no digit follows.
bool convert_int(const char*& at, const char* end, std::int32_t& value, bool& fits) {
  while (at != end && is_space(*at)) ++at;
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  if (at == end || !is_digit(*at)) return false;

  std::uint32_t magnitude = 0;
  const auto [stop, status] = std::from_chars(at, end, magnitude);
  at = stop;  // past every digit, even when the number is too large
  const std::uint32_t limit = negative ? 2147483648U : 2147483647U;
  if (status == std::errc::result_out_of_range || magnitude > limit) {
    fits = false;
    value = 0;
  } else {
    const std::int64_t signed_value = negative ? -std::int64_t{magnitude} : std::int64_t{magnitude};
    value = static_cast<std::int32_t>(signed_value);
  }
  return true;
}

// True when the entry's contestant and problem index the tables.
bool fits_tables(const Submission& entry) {
  return entry.contestant >= 1 && entry.contestant <= MAX_CONTESTANTS && entry.problem >= 1 &&
         entry.problem <= MAX_PROBLEMS;
}

}  // namespace

ParsedLine parse_submission_line(std::string_view line, Submission& entry) {
  ParsedLine parsed;
  const char* at = line.data();
  const char* const end = at + line.size();
  for (std::int32_t* field : {&entry.contestant, &entry.problem, &entry.time}) {
    if (!convert_int(at, end, *field, parsed.fits)) return parsed;
    ++parsed.fields;
  }
  while (at != end && is_space(*at)) ++at;
  if (at == end) return parsed;
  entry.verdict = *at;
  ++parsed.fields;
  return parsed;
}

void skip_first_separator(TextInput& input) {
  if (input.get_char() == '\r' && input.peek_char() == '\n') input.get_char();
}

void read_submissions(TextInput& input, CaseTables& tables, bool first_case) {
  if (first_case) skip_first_separator(input);
  std::string_view line;
  while (input.read_line(line)) {
    Submission entry;
    const ParsedLine parsed = parse_submission_line(line, entry);
    if (parsed.fields < 4) return;  // a blank or short line ends the case and is lost
    if (!parsed.fits || !fits_tables(entry)) continue;
    if (tables.submission_count == MAX_SUBMISSIONS) continue;  // the case is full

    const int c = entry.contestant;
    const int p = entry.problem;
    if (entry.verdict == ACCEPTED && tables.problem_solved[c][p] == 0) {
      tables.problem_solved[c][p] = 1;
      ++tables.solved_count[c];
    }
    mark_seen(tables, c);
    tables.submissions[++tables.submission_count] = entry;
  }
}
