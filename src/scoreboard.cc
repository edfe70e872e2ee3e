#include "scoreboard.h"

#include <algorithm>
#include <cstdint>

#include "case_tables.h"
#include "penalty_accounting.h"
#include "standings_output.h"
#include "standings_ranking.h"
#include "submission_reader.h"
#include "text_output.h"

std::int32_t read_case_count(TextInput& input) {
  while (is_space(input.peek_char())) input.get_char();
  const bool negative = input.peek_char() == '-';
  if (negative || input.peek_char() == '+') input.get_char();

  // No digit leaves 0. Saturates just past the 32-bit range, however many digits follow.
  constexpr std::int64_t TOO_LARGE = std::int64_t{1} << 32;
  std::int64_t magnitude = 0;
  while (is_digit(input.peek_char())) {
    magnitude = std::min(TOO_LARGE, magnitude * 10 + (input.get_char() - '0'));
  }
  input.skip_line();

  // A negative count processes no case, as 0 does.
  if (negative || magnitude > std::int64_t{INT32_MAX}) return 0;
  return static_cast<std::int32_t>(magnitude);
}

RunOutcome run_scoreboard(ByteSource& input, ByteSink& output) {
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
    if (out.error() != 0) break;
  }
  out.flush();

  if (in.error() != 0) return {RunFailure::read, in.error()};
  if (out.error() != 0) return {RunFailure::write, out.error()};
  return {};
}
