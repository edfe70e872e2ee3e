#include "submission_reader.h"

#include <cstdint>

namespace {

// Takes fields off the front of a line as the conversions "%d" and "%c" do. The NUL after the
// line is neither white space, a sign nor a digit, so every scan stops at the line's end without
// checking for it; only take_char tells that NUL from one inside the line.
class FieldScanner {
 public:
  explicit FieldScanner(std::string_view line) : at_(line.data()), end_(at_ + line.size()) {}

  // "%d": skips white space, takes an optional sign and then at least one digit. Returns false,
  // converting nothing, when no digit follows. A number outside 32 bits still converts, to a
  // value of no meaning, and clears fits().
  bool take_int(std::int32_t& value) {
    skip_space();
    const bool negative = *at_ == '-';
    if (*at_ == '-' || *at_ == '+') ++at_;
    if (!is_digit(*at_)) return false;

    // Stops growing once past the 32-bit range, so that any number of digits is safe; the
    // digits after that change nothing.
    std::uint64_t magnitude = 0;
    do {
      magnitude = magnitude * 10 + static_cast<unsigned char>(*at_++) - '0';
    } while (is_digit(*at_) && magnitude <= UINT32_MAX);
    while (is_digit(*at_)) ++at_;

    fits_ &= magnitude <= (negative ? 2147483648U : 2147483647U);
    // Modulo 2^32, which is the value itself whenever it fits.
    value =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude));
    return true;
  }

  // " %c": skips white space and takes the next character. Returns false at the end of the line.
  bool take_char(char& ch) {
    skip_space();
    if (at_ == end_) return false;
    ch = *at_++;
    return true;
  }

  bool fits() const { return fits_; }

 private:
  void skip_space() {
    while (is_space(*at_)) ++at_;
  }

  const char* at_;
  const char* end_;
  bool fits_ = true;
};

// True when the entry's contestant and problem index the tables.
bool fits_tables(const Submission& entry) {
  return entry.contestant >= 1 && entry.contestant <= MAX_CONTESTANTS && entry.problem >= 1 &&
         entry.problem <= MAX_PROBLEMS;
}

}  // namespace

ParsedLine parse_submission_line(std::string_view line, Submission& entry) {
  FieldScanner scanner(line);
  const int fields = !scanner.take_int(entry.contestant) ? 0
                     : !scanner.take_int(entry.problem)  ? 1
                     : !scanner.take_int(entry.time)     ? 2
                     : !scanner.take_char(entry.verdict) ? 3
                                                         : 4;
  return {fields, scanner.fits()};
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
