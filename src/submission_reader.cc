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
    bool negative = false;
    if (!is_digit(*at_)) {  // a sign, or no number
      if (*at_ != '-' && *at_ != '+') return false;
      negative = *at_++ == '-';
      if (!is_digit(*at_)) return false;
    }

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

// The most digits a number of a plain line may have: nine always fit in 32 bits.
constexpr std::ptrdiff_t PLAIN_DIGITS = 9;

// Parses the line at `at` when it has the plain shape that nearly every line of a judge's log
// has: three numbers of one to PLAIN_DIGITS digits without a sign, and a verdict, one space
// apart, with the line's end ("\n" or "\r\n") straight after the verdict. Fills `entry` as
// "%d %d %d %c" would and returns where the line's newline is; returns nullptr for any other
// line. A newline must follow the bytes to scan, so that every scan stops there.
const char* parse_plain_line(const char* at, Submission& entry) {
  const auto take_number = [&at](std::int32_t& value) {
    const char* const start = at;
    std::uint32_t number = 0;  // wraps past nine digits, which are then refused
    while (is_digit(*at)) number = number * 10 + static_cast<unsigned char>(*at++) - '0';
    value = static_cast<std::int32_t>(number);
    return at > start && at - start <= PLAIN_DIGITS && *at++ == ' ';
  };
  if (!take_number(entry.contestant) || !take_number(entry.problem) || !take_number(entry.time)) {
    return nullptr;
  }
  entry.verdict = *at++;
  if (is_space(entry.verdict)) return nullptr;  // " %c" would skip it; a newline: no verdict
  if (*at == '\r') ++at;
  return *at == '\n' ? at : nullptr;
}

// Reads the next line when it is plain and lies wholly in the input's block, which is most
// lines; false, consuming nothing, otherwise. A plain line always has four fields, all within
// 32 bits.
bool read_plain_line(TextInput& input, Submission& entry) {
  const std::string_view block = input.buffered();
  if (block.empty()) return false;
  const char* const newline = parse_plain_line(block.data(), entry);
  if (newline == nullptr || newline == block.data() + block.size()) return false;
  input.consume(static_cast<std::size_t>(newline + 1 - block.data()));
  return true;
}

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
  while (true) {
    Submission entry;
    ParsedLine parsed{.fields = 4, .fits = true};
    if (!read_plain_line(input, entry)) {
      if (!input.read_line(line)) return;
      // Parsed apart, so that `entry` itself never leaves registers for the common path.
      Submission any_line;
      parsed = parse_submission_line(line, any_line);
      entry = any_line;
    }
    if (parsed.fields < 4) return;  // a blank or short line ends the case and is lost
    if (!parsed.fits || !fits_tables(entry)) continue;
    if (tables.submission_count == MAX_SUBMISSIONS) continue;  // the case is full

    const int c = entry.contestant;
    const int p = entry.problem;
    // The problem's first accepted verdict solves it. Verdicts follow no pattern, so this is
    // arithmetic rather than a branch.
    std::int32_t& solved = tables.problem_solved[c][p];
    const auto newly_solved = static_cast<std::int32_t>(entry.verdict == ACCEPTED) &
                              static_cast<std::int32_t>(solved == 0);
    solved |= newly_solved;
    tables.solved_count[c] += newly_solved;
    mark_seen(tables, c);
    tables.submissions[++tables.submission_count] = entry;
  }
}
