#include "submission_reader.h"

#include <cstdint>
#include <cstring>

namespace {

// Takes fields off the front of a line as the conversions "%d" and "%c" do. The line ends at a
// newline or, for a line without one, at end; the byte there must be a NUL or a newline. Neither
// is white space within a line, a sign nor a digit, so every scan stops at the line's end without
// checking for it; only take_char tells that NUL from one inside the line.
class FieldScanner {
 public:
  FieldScanner(const char* start, const char* end) : at_(start), end_(end) {}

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
    if (*at_ == '\n' || at_ == end_) return false;
    ch = *at_++;
    return true;
  }

  bool fits() const { return fits_; }

  // Where the next field would start.
  const char* position() const { return at_; }

 private:
  // Skips white space up to the line's end: a newline ends the line rather than being skipped.
  void skip_space() {
    while (is_blank(*at_)) ++at_;
  }

  // White space but the newline, as bits by character; only characters up to ' ' have one.
  static constexpr std::uint64_t BLANKS = std::uint64_t{1} << ' ' | std::uint64_t{1} << '\t' |
                                          std::uint64_t{1} << '\v' | std::uint64_t{1} << '\f' |
                                          std::uint64_t{1} << '\r';
  static bool is_blank(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte <= ' ' && (BLANKS >> byte & 1) != 0;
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

// Applies the pattern through `scanner`, filling `entry` with the fields it converts.
[[gnu::always_inline]] inline ParsedLine take_fields(FieldScanner& scanner, Submission& entry) {
  const int fields = !scanner.take_int(entry.contestant) ? 0
                     : !scanner.take_int(entry.problem)  ? 1
                     : !scanner.take_int(entry.time)     ? 2
                     : !scanner.take_char(entry.verdict) ? 3
                                                         : 4;
  return {fields, scanner.fits()};
}

// Parses the next line where it lies in the input's block and consumes it, as read_line and
// parse_submission_line would together. Returns false, consuming nothing, when the line does
// not end inside the block or is longer than LINE_LIMIT; read_line then takes it whole. Most
// lines are parsed here, in one scan, without first being looked for and copied.
bool parse_buffered_line(TextInput& input, Submission& entry, ParsedLine& parsed) {
  const std::string_view block = input.buffered();
  if (block.empty()) return false;
  const char* const start = block.data();
  const char* const end = start + block.size();  // where the newline after the block lies
  FieldScanner scanner(start, end);
  parsed = take_fields(scanner, entry);

  // The rest of the line is ignored; it is usually nothing but the newline.
  const char* rest = scanner.position();
  const auto* newline =
      *rest == '\n'
          ? rest
          : static_cast<const char*>(std::memchr(rest, '\n', static_cast<std::size_t>(end - rest)));
  if (newline == nullptr || newline == end) return false;
  auto length = static_cast<std::size_t>(newline - start);
  if (length > 0 && newline[-1] == '\r') --length;
  if (length > LINE_LIMIT) return false;
  input.consume(static_cast<std::size_t>(newline + 1 - start));
  return true;
}

}  // namespace

ParsedLine parse_submission_line(std::string_view line, Submission& entry) {
  FieldScanner scanner(line.data(), line.data() + line.size());
  return take_fields(scanner, entry);
}

void skip_first_separator(TextInput& input) {
  if (input.get_char() == '\r' && input.peek_char() == '\n') input.get_char();
}

void read_submissions(TextInput& input, CaseTables& tables, bool first_case) {
  if (first_case) skip_first_separator(input);
  std::string_view line;
  while (true) {
    Submission entry;
    ParsedLine parsed;
    if (!parse_buffered_line(input, entry, parsed)) {
      if (!input.read_line(line)) return;
      // Parsed apart, so that `entry` itself never leaves registers for the common path.
      Submission whole_line;
      parsed = parse_submission_line(line, whole_line);
      entry = whole_line;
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
