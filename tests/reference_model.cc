/*
 * Turns a log held in memory into scoreboard text, one case at a time. Each case gets fresh
 * Tables, which read_case fills and order_entries, account_penalties and rank then change in
 * place; the order matters, because penalties need sorted runs and ranking needs finished
 * penalties. One Reader keeps its position across all cases. reference_ranking fills the same
 * tables from given counts and runs the ranking step alone.
 */
#include "reference_model.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int CONTESTANTS = 100;
constexpr int PROBLEMS = 9;
constexpr int ROOM = 1000;  // submissions kept per case
constexpr long long REJECT_COST = 20;
constexpr std::size_t SIGNIFICANT = 4096;  // bytes of a line that are read

struct Entry {
  // Wider than 32 bits so that scan_line can store any ten-digit number first and test its range
  // afterwards.
  long long contestant, problem, time;
  char verdict;
};

// The cast matters: a negative char passed to isspace or isdigit is undefined behaviour.
bool space(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }
bool digit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// The input, read the way the program is told to read it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }

  // The count line: a byte order mark, white space, a sign, digits; then the rest of the line.
  // -1 for no number or one outside 32 bits.
  long long read_count() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a UTF-8 byte order mark
    while (!at_end() && space(text_[pos_])) ++pos_;
    bool negative = false;
    if (!at_end() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      negative = text_[pos_] == '-';
      ++pos_;
    }
    std::string digits;
    while (!at_end() && digit(text_[pos_])) digits += text_[pos_++];
    while (!at_end() && text_[pos_] != '\n') ++pos_;
    if (!at_end()) ++pos_;
    long long count = -1;
    if (!digits.empty()) {
      // Leading zeros go first so that length measures size: 0000000000012 still reads as 12, and
      // at most ten digits cannot overflow stoll. A longer number leaves count at -1.
      const std::size_t first = digits.find_first_not_of('0');
      const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
      if (significant.size() <= 10) count = std::stoll(significant) * (negative ? -1 : 1);
      if (count > 2147483647LL || count < -2147483648LL) count = -1;
    }
    return count;
  }

  // One character, a carriage return and newline counting as one.
  void skip_separator() {
    if (at_end()) return;
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }

  // The next line without its ending, cut to its significant bytes; false at the end.
  bool read_line(std::string& line) {
    if (at_end()) return false;
    const std::size_t newline = text_.find('\n', pos_);
    if (newline == std::string_view::npos) {
      line = std::string(text_.substr(pos_));
      pos_ = text_.size();
    } else {
      line = std::string(text_.substr(pos_, newline - pos_));
      pos_ = newline + 1;
      // A carriage return is dropped only before a newline; one that ends an unterminated last
      // line stays in it.
      if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    // The position is already past the whole line, so the cut tail is never read as a line of its
    // own.
    if (line.size() > SIGNIFICANT) line.resize(SIGNIFICANT);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// "%d %d %d %c" on one line: the number of fields converted; `fits` is false when a converted
// number lies outside 32 bits.
int scan_line(const std::string& line, Entry& entry, bool& fits) {
  std::size_t at = 0;
  fits = true;
  long long* numbers[] = {&entry.contestant, &entry.problem, &entry.time};
  int fields = 0;
  for (long long* number : numbers) {
    while (at < line.size() && space(line[at])) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
      negative = line[at] == '-';
      ++at;
    }
    std::string digits;
    while (at < line.size() && digit(line[at])) digits += line[at++];
    // Fields from here on keep their old values, so the caller must check the returned number
    // before using the entry.
    if (digits.empty()) return fields;
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    // A number too long to convert still counts as a field. "99999999999 1 5 C" returns 4 with
    // `fits` false, so read_case skips that line instead of ending the case.
    if (significant.size() > 10) {
      fits = false;
      *number = 0;
    } else {
      *number = std::stoll(significant) * (negative ? -1 : 1);
      if (*number > 2147483647LL || *number < -2147483648LL) fits = false;
    }
    ++fields;
  }
  while (at < line.size() && space(line[at])) ++at;
  if (at == line.size()) return fields;
  // No white space is needed before the verdict: "1 2 3C" also gives four fields.
  entry.verdict = line[at];
  return fields + 1;
}

// The whole state of one case, every table indexed from 1.
struct Tables {
  // `seen` marks occupied slots and never moves. `solved`, `penalty` and `slot` are indexed by
  // contestant until rank runs, and by final position afterwards.
  int seen[CONTESTANTS + 1] = {};
  long long solved[CONTESTANTS + 1] = {};
  long long penalty[CONTESTANTS + 1] = {};
  int problem_solved[CONTESTANTS + 1][PROBLEMS + 1] = {};
  std::vector<Entry> entries{Entry{}};  // entry 0 unused
  long long slot[CONTESTANTS + 1] = {};
  int offered = 0;  // lines that fit the tables, kept or not
};

void read_case(Reader& reader, Tables& t, bool first_case) {
  // For "2\n\n3 1 11 C", read_count stops after the first newline and this takes the second; left
  // in place, it would end the first case as an empty line.
  if (first_case) reader.skip_separator();
  std::string line;
  while (reader.read_line(line)) {
    if (line.empty()) return;
    Entry entry{};
    bool fits = true;
    // Such a line ends the case just as an empty one does, and it is consumed, so the next case
    // starts after it.
    if (scan_line(line, entry, fits) < 4) return;
    if (!fits || entry.contestant < 1 || entry.contestant > CONTESTANTS || entry.problem < 1 ||
        entry.problem > PROBLEMS) {
      continue;
    }
    ++t.offered;
    // Reading goes on when the table is full, since the surplus lines would otherwise become the
    // next case. They change neither `seen` nor `solved`: 1001 fitting lines give 1001 offered and
    // 1000 stored.
    if (static_cast<int>(t.entries.size()) - 1 == ROOM) continue;
    t.entries.push_back(entry);
    const auto c = static_cast<int>(entry.contestant);
    const auto p = static_cast<int>(entry.problem);
    // A problem counts once, however many 'C' lines it has.
    if (entry.verdict == 'C' && t.problem_solved[c][p] == 0) {
      t.problem_solved[c][p] = 1;
      ++t.solved[c];
    }
    // Any verdict makes the contestant present, so one without a solved problem still gets a row.
    t.seen[c] = 1;
  }
}

// Entry i must follow entry j.
bool must_follow(const Entry& i, const Entry& j) {
  if (i.contestant != j.contestant) return i.contestant > j.contestant;
  if (i.problem != j.problem) return i.problem > j.problem;
  if (i.time != j.time) return i.time > j.time;
  // At equal times 'C' comes first, so a simultaneous 'I' costs nothing. Other verdicts tie with
  // both, which makes this no strict weak ordering: std::sort must not be given it, and the result
  // can depend on the exact exchanges made.
  return i.verdict == 'I' && j.verdict == 'C';
}

// The exchange sort of the entries.
void order_entries(Tables& t) {
  const int count = static_cast<int>(t.entries.size()) - 1;
  for (int i = 1; i <= count - 1; ++i) {
    for (int j = i + 1; j <= count; ++j) {
      if (must_follow(t.entries[i], t.entries[j])) std::swap(t.entries[i], t.entries[j]);
    }
  }
}

// The walk over the ordered entries in runs of one contestant and problem.
void account_penalties(Tables& t) {
  const int count = static_cast<int>(t.entries.size()) - 1;
  int i = 1;
  while (i <= count) {
    const auto c = static_cast<int>(t.entries[i].contestant);
    const auto p = static_cast<int>(t.entries[i].problem);
    int run_end = i;
    while (run_end <= count && t.entries[run_end].contestant == c &&
           t.entries[run_end].problem == p) {
      ++run_end;
    }
    // Rejections on a problem never solved cost nothing.
    if (t.problem_solved[c][p] != 0) {
      long long rejected = 0;
      for (int k = i; k < run_end; ++k) {
        if (t.entries[k].verdict == 'C') {
          // 'I' at 10, 'I' at 20 and 'C' at 35 add 35 + 20 * 2 = 75. Entries after the first 'C'
          // are ignored.
          t.penalty[c] += t.entries[k].time + REJECT_COST * rejected;
          break;
        }
        if (t.entries[k].verdict == 'I') ++rejected;
      }
    }
    // The entry at i always matches itself, so run_end is beyond i and the walk advances.
    i = run_end;
  }
}

void rank(Tables& t) {
  for (int k = 1; k <= CONTESTANTS; ++k) t.slot[k] = k;
  for (int i = 1; i <= CONTESTANTS; ++i) {
    if (t.seen[i] == 0) continue;
    for (int j = i + 1; j <= CONTESTANTS; ++j) {
      if (t.seen[j] == 0) continue;
      // Full ties are not exchanged, yet they can still change order. If contestants 1, 2 and 3
      // have solved 1, 1 and 2 with equal penalties, exchanging slots 1 and 3 gives 3, 2, 1. A
      // stable sort would give 3, 1, 2.
      const bool below =
          t.solved[i] < t.solved[j] || (t.solved[i] == t.solved[j] && t.penalty[i] > t.penalty[j]);
      if (below) {
        // All three move together, or a contestant would be shown with another's counts.
        std::swap(t.slot[i], t.slot[j]);
        std::swap(t.solved[i], t.solved[j]);
        std::swap(t.penalty[i], t.penalty[j]);
      }
    }
  }
}

// Gives the same answer before or after rank, which only exchanges counts between occupied slots.
ModelCaseShape shape_of(const Tables& t) {
  ModelCaseShape shape;
  shape.stored = static_cast<int>(t.entries.size()) - 1;
  shape.offered = t.offered;
  for (int i = 1; i <= CONTESTANTS; ++i) {
    if (t.seen[i] == 0) continue;
    ++shape.present;
    for (int j = i + 1; j <= CONTESTANTS; ++j) {
      shape.tie |= t.seen[j] != 0 && t.solved[i] > 0 && t.solved[i] == t.solved[j] &&
                   t.penalty[i] == t.penalty[j];
    }
  }
  return shape;
}

}  // namespace

std::vector<int> reference_ranking(const std::vector<ModelStanding>& standings) {
  Tables tables;
  for (const ModelStanding& s : standings) {
    // The contestant is used as an index unchecked, so it must be 1 to 100; a repeated one
    // overwrites the earlier counts.
    tables.seen[s.contestant] = 1;
    tables.solved[s.contestant] = s.solved;
    tables.penalty[s.contestant] = s.penalty;
  }
  rank(tables);
  std::vector<int> order;
  for (int k = 1; k <= CONTESTANTS; ++k) {
    if (tables.seen[k] != 0) order.push_back(static_cast<int>(tables.slot[k]));
  }
  return order;
}

std::string reference_scoreboard(std::string_view input, std::size_t output_limit,
                                 std::vector<ModelCaseShape>* shapes) {
  Reader reader(input);
  std::string output;
  const long long count = reader.read_count();
  // A count of -1 or 0 gives empty output. Reaching the limit also stops the reading, so `shapes`
  // may hold fewer entries than the input has cases.
  for (long long n = 0; n < count && output.size() < output_limit; ++n) {
    if (reader.at_end()) {  // every case past the end of the input is an empty line alone
      output.append(static_cast<std::size_t>(std::min<long long>(
                        count - n, static_cast<long long>(output_limit - output.size()))),
                    '\n');
      break;
    }
    Tables tables;
    read_case(reader, tables, n == 0);
    order_entries(tables);
    account_penalties(tables);
    rank(tables);
    if (shapes != nullptr) shapes->push_back(shape_of(tables));
    for (int k = 1; k <= CONTESTANTS; ++k) {
      if (tables.seen[k] == 0) continue;
      output += std::to_string(tables.slot[k]) + " " + std::to_string(tables.solved[k]) + " " +
                std::to_string(tables.penalty[k]) + "\n";
    }
    output += "\n";
  }
  // The limit is tested only between cases, so the last one can overshoot; the cut may fall inside
  // a row.
  if (output.size() > output_limit) output.resize(output_limit);
  return output;
}
