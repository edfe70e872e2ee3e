// Hot: read_submissions. Performance-critical: benchmark any change.
// Plain procedure (tests/reference_model.cc, read_case): read each line (a CR before its
// newline dropped, cut to LINE_LIMIT bytes) and apply "%d %d %d %c" to it.
// Here: a tidy line (parse_tidy_line) is parsed where it lies in the input block, in one scan
// that finds its end too, by the read_tidy_lines kernel; then a blank line is taken at once; any
// other line takes the plain procedure. A tidy line has no sign, no number past 32 bits and
// nothing after its verdict, so the pattern gives it the same four fields. Solved problems are
// bits set by an OR, counted once the case is read, where a count kept line by line would wait.
// Tests: ReadSubmissions.*, the property test. Bench: stages_bench BM_ReadSubmissions.
#include "submission_reader.h"

#include <cassert>
#include <cstdint>
#include <string_view>

#include "char_classes.h"
#include "stage_kernels.h"

namespace {

// Takes fields off the front of a line as the conversions "%d" and "%c" do. The NUL after the
// line is neither white space, a sign nor a digit, so every scan stops at the line's end without
// checking for it; only take_char tells that NUL from one inside the line.
class FieldScanner {
 public:
  explicit FieldScanner(TerminatedLine line)
      : at_(line.view().data()), end_(at_ + line.view().size()) {}

  // "%d": skips white space, takes an optional sign and then at least one digit. Returns false,
  // converting nothing, when no digit follows. A number outside 32 bits still converts, to a
  // value of no meaning, and clears in_32_bits().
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

    in_32_bits_ &= magnitude <= (negative ? 2147483648U : 2147483647U);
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

  bool in_32_bits() const { return in_32_bits_; }

 private:
  void skip_space() {
    while (is_space(*at_)) ++at_;
  }

  const char* at_;
  const char* end_;
  bool in_32_bits_ = true;
};

// The value of the byte `ch` as a digit: past 9 when it is not a digit.
inline unsigned digit_value(char ch) { return static_cast<unsigned char>(ch) - unsigned{'0'}; }

inline constexpr unsigned SPACE_VALUE = unsigned{' '} - unsigned{'0'};

// A tidy number at `at`: 1 to TIDY_DIGITS digits and the space after them. Puts its value in
// `value` and returns where the next field starts, or nullptr when there is none such. A loop of
// fixed length, which the compiler unrolls: each length of number has its own exit, and no count
// of digits is kept.
inline const char* take_tidy_number(const char* at, std::int32_t& value) {
  std::uint32_t number = 0;
  for (std::ptrdiff_t taken = 0; taken <= TIDY_DIGITS; ++taken) {
    const unsigned digit = digit_value(at[taken]);
    if (digit > 9) {
      value = static_cast<std::int32_t>(number);
      return taken > 0 && digit == SPACE_VALUE ? at + taken + 1 : nullptr;
    }
    number = number * 10 + digit;
  }
  return nullptr;  // more than TIDY_DIGITS digits
}

// parse_tidy_line for the line at `at`, inline, so that the loop over a block keeps the entry
// in registers.
inline const char* parse_tidy_line_at(const char* at, Submission& entry) {
  at = take_tidy_number(at, entry.contestant);
  if (at == nullptr) return nullptr;
  at = take_tidy_number(at, entry.problem);
  if (at == nullptr) return nullptr;
  at = take_tidy_number(at, entry.time);
  if (at == nullptr) return nullptr;
  entry.verdict = *at++;
  if (is_space(entry.verdict)) return nullptr;  // " %c" would skip it; a newline: no verdict
  if (*at == '\r') ++at;
  return *at == '\n' ? at : nullptr;
}

}  // namespace

const char* parse_tidy_line(std::string_view block, Submission& entry) {
  const char* const line = block.data();  // the newline after the block ends the scan
  assert(line[block.size()] == '\n');
  return parse_tidy_line_at(line, entry);
}

ParsedLine parse_submission_line(TerminatedLine line, Submission& entry) {
  FieldScanner scanner(line);
  const int fields = !scanner.take_int(entry.contestant) ? 0
                     : !scanner.take_int(entry.problem)  ? 1
                     : !scanner.take_int(entry.time)     ? 2
                     : !scanner.take_char(entry.verdict) ? 3
                                                         : 4;
  return {.fields = fields, .in_32_bits = scanner.in_32_bits()};
}

void skip_first_separator(TextInput& input) {
  if (input.get_char() == '\r' && input.peek_char() == '\n') input.get_char();
}

std::size_t read_tidy_lines_portable(std::string_view block, CaseTables& tables) {
  const char* at = block.data();
  const char* const end = at + block.size();
  std::int32_t count = tables.submission_count;
  if (at == end) return 0;  // an empty block may be no block at all, with no newline after it
  // No test of `at` against the end in the loop: the newline after the block ends a line there.
  while (true) {
    Submission entry;
    const char* const newline = parse_tidy_line_at(at, entry);
    if (newline == nullptr || newline == end) break;  // not tidy, or not whole in the block
    if (indexes_tables(entry)) record_submission(tables, count, entry);
    at = newline + 1;
  }
  tables.submission_count = count;
  return static_cast<std::size_t>(at - block.data());
}

namespace {

// The lines of one case, recorded; solved_count is left to the caller.
void read_lines(TextInput& input, CaseTables& tables) {
  const auto read_tidy_lines = stage_kernels().read_tidy_lines;
  TerminatedLine line;
  while (true) {
    // Tidy lines, as many as follow in the block.
    input.consume(read_tidy_lines(input.buffered(), tables));
    // Then the blank line that ends most cases, or any other line: one that is not tidy, or
    // that the block does not hold whole.
    const std::string_view block = input.buffered();
    const std::size_t blank = block.empty()                                               ? 0
                              : block[0] == '\n'                                          ? 1
                              : block.size() >= 2 && block[0] == '\r' && block[1] == '\n' ? 2
                                                                                          : 0;
    if (blank != 0) {
      input.consume(blank);  // read and lost, as read_line and the parser would leave it
      return;
    }
    if (!input.read_line(line)) return;
    Submission entry;
    const ParsedLine parsed = parse_submission_line(line, entry);
    if (parsed.fields < 4) return;  // a blank or short line ends the case and is lost
    if (parsed.in_32_bits && indexes_tables(entry)) {
      record_submission(tables, tables.submission_count, entry);
    }
  }
}

}  // namespace

void read_submissions(TextInput& input, CaseTables& tables, bool first_case) {
  if (first_case) skip_first_separator(input);
  read_lines(input, tables);
  tables.contestant_seen.make_list();
  // Each contestant's problems counted once, rather than a count kept line by line: that needs
  // the flag's old value, a load that each line would wait for.
  tables.contestant_seen.for_each(
      [&tables](int c) { tables.solved_count[c] = tables.problem_solved[c].size(); });
}
