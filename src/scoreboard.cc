#include "scoreboard.h"

#include <cstdint>

#include "case_tables.h"
#include "char_classes.h"
#include "penalty_accounting.h"
#include "standings_output.h"
#include "standings_ranking.h"
#include "submission_reader.h"
#include "text_input.h"
#include "text_output.h"

namespace {

// Skips the UTF-8 byte order mark that some editors put at the start of a file. False when the
// input starts with part of one only: the count line then starts with a byte that is neither
// white space nor a digit, so it holds no count.
bool skip_byte_order_mark(TextInput& input) {
  if (input.peek_char() != 0xEF) return true;
  for (const int byte : {0xEF, 0xBB, 0xBF}) {
    if (input.peek_char() != byte) return false;
    input.get_char();
  }
  return true;
}

// Reads the count line: a decimal integer after any white space, then the rest of its line.
// Returns 0 (no case) when the line holds no number, a negative one, or one past 32 bits; the
// run then ends, so this reads no further than it takes to tell.
std::int32_t read_case_count(TextInput& input) {
  if (!skip_byte_order_mark(input)) return 0;
  while (is_space(input.peek_char())) input.get_char();
  if (input.peek_char() == '-') return 0;  // negative, or no number: either way no case
  if (input.peek_char() == '+') input.get_char();

  std::int64_t count = 0;
  while (is_digit(input.peek_char())) {
    count = count * 10 + (input.get_char() - '0');
    if (count > INT32_MAX) return 0;
  }
  if (count > 0) input.skip_line();
  return static_cast<std::int32_t>(count);
}

}  // namespace

RunOutcome run_scoreboard(ByteSource& input, ByteSink& output, OutputFlush flush) {
  TextInput in(input);
  TextOutput out(output);
  CaseTables tables;

  const std::int32_t case_count = read_case_count(in);
  for (std::int32_t n = 0; n < case_count; ++n) {
    if (in.peek_char() < 0) {
      // The input has ended: every case left reads nothing and is its empty line alone.
      if (in.error() == 0) out.put_repeated('\n', static_cast<std::uint64_t>(case_count - n));
      break;
    }
    reset_case_tables(tables);
    read_submissions(in, tables, n == 0);
    if (in.error() != 0) break;  // a case cut short by a failed read is not written
    order_submissions(tables);
    accumulate_penalties(tables);
    fill_standings_slots(tables);
    rank_standings(tables);
    print_standings(out, tables);
    if (flush == OutputFlush::after_each_case) out.flush();
    if (out.error() != 0) break;
  }
  out.flush();

  if (in.error() != 0) return {.failure = RunFailure::read, .error = in.error()};
  if (out.error() != 0) return {.failure = RunFailure::write, .error = out.error()};
  return {};
}
