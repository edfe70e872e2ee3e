// The program against the plain reference model on thousands of generated logs that mix every
// shape the reading rules speak of. On a mismatch it prints the smallest input it can find.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case_tables.h"
#include "reference_model.h"
#include "run_filter.h"

namespace {

constexpr std::size_t OUTPUT_LIMIT = 1 << 20;

// The program's output, cut like the model's; served in pieces of `piece` bytes.
std::string program_output(const std::string& input, std::size_t piece) {
  return run_filter(input, piece, OUTPUT_LIMIT).output;
}

bool agrees(const std::string& input, std::vector<ModelCaseShape>* shapes = nullptr) {
  return program_output(input, 1 << 16) == reference_scoreboard(input, OUTPUT_LIMIT, shapes);
}

// Makes logs of every shape, small enough that the model's quadratic sorts stay quick.
class LogMaker {
 public:
  explicit LogMaker(unsigned seed) : random_(seed) {}

  std::string make() {
    crlf_ = chance(4);
    wide_ = chance(3);
    std::string log = count_line();
    if (!chance(10)) log += ending();  // the separator, or a log glued to the count line
    const int cases = pick(0, 5);
    for (int c = 0; c < cases; ++c) {
      if (chance(3)) {
        log += well_formed_case();
        continue;
      }
      const int lines = chance(60) ? MAX_LINES : pick(0, 12);
      for (int i = 0; i < lines; ++i) log += line() + ending();
      log += chance(8) ? case_breaker() : ending();
    }
    if (chance(3) && !log.empty() && log.back() == '\n') log.pop_back();  // no final newline
    if (chance(6)) log += line();
    return log;
  }

 private:
  static constexpr int MAX_LINES = 1005;  // fills a case past its room

  bool chance(int one_in) { return pick(1, one_in) == 1; }
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  char pick_of(std::string_view options) {
    return options[static_cast<std::size_t>(pick(0, static_cast<int>(options.size()) - 1))];
  }

  std::string ending() { return crlf_ && !chance(5) ? "\r\n" : "\n"; }

  std::string count_line() {
    switch (pick(0, 9)) {
      case 0: return "";
      case 1: return "  \t" + std::to_string(pick(0, 6)) + " cases";
      case 2: return "+" + std::to_string(pick(0, 6));
      case 3: return "-" + std::to_string(pick(0, 3));
      case 4: return "many";
      case 5: return "00" + std::to_string(pick(0, 6));
      case 6: return std::to_string(pick(7, 30));  // more cases than the log holds
      default: return std::to_string(pick(0, 6));
    }
  }

  std::string number(int low, int high) {
    std::string text;
    switch (pick(0, 14)) {
      case 0: text = "+"; break;
      case 1: text = "-"; break;
      case 2: text = "0"; break;
      case 3: return pick_of("+-") + std::string(1, pick_of("+-")) + "5";
      case 4: return std::to_string(2147483647LL + pick(-1, 2));
      case 5: return std::to_string(-2147483648LL + pick(-2, 1));
      case 6: return "99999999999999999999";
      default: break;
    }
    return text + std::to_string(pick(low, high));
  }

  std::string gap() {
    switch (pick(0, 7)) {
      case 0: return "\t";
      case 1: return "  ";
      case 2: return " \v\f ";
      case 3: return std::string(1, '\r');
      default: return " ";
    }
  }

  std::string verdict() {
    switch (pick(0, 9)) {
      case 0: return "Correct";
      case 1: return std::string(1, pick_of("cixE?"));
      case 2: return std::string(1, '\0');
      default: return std::string(1, pick_of("CCCII"));
    }
  }

  std::string line() {
    switch (pick(0, 24)) {
      case 0: return "";
      case 1: return " \t ";
      case 2: return number(1, 5) + " " + number(1, 3);  // two numbers end a case
      case 3: return std::to_string(pick(1, 5)) + " 1 " + std::string(1, '\0') + "5 C";
      case 4: return std::string(static_cast<std::size_t>(pick(4090, 4100)), ' ') + "1 1 1 C";
      case 5: return "1 1 1 C" + std::string(static_cast<std::size_t>(pick(4090, 5000)), 'x');
      case 6: return std::to_string(pick(0, 101)) + " " + std::to_string(pick(0, 10)) + " 3 C";
      default: break;
    }
    const int contestants = wide_ ? 100 : 5;
    std::string text = chance(8) ? gap() : "";
    text += number(1, contestants) + gap() + number(1, wide_ ? 9 : 3) + gap() + number(0, 20);
    text += chance(5) ? "" : gap();  // a verdict glued to the time
    text += verdict();
    if (chance(6)) text += " trailing words";
    return text;
  }

  // A case of well-formed lines only, ended by a blank line, of one of the sizes that matter:
  // under 64 entries, 64 to 999, exactly the 1000 a case has room for, or more than that. Few
  // problems and times make ties common; 100 contestants fill every slot.
  std::string well_formed_case() {
    int lines = 0;
    switch (pick(0, 3)) {
      case 0: lines = pick(1, 63); break;
      case 1: lines = pick(64, 999); break;
      case 2: lines = 1000; break;
      default: lines = pick(1001, 1100); break;
    }
    const int contestants = chance(2) ? 100 : pick(2, 10);
    const int problems = chance(2) ? 1 : 9;
    const int latest = chance(2) ? 5 : 300;
    std::string text;
    for (int i = 0; i < lines; ++i) {
      text += std::to_string(pick(1, contestants)) + " " + std::to_string(pick(1, problems)) + " " +
              std::to_string(pick(0, latest)) + " " + pick_of("CCIIE") + ending();
    }
    return text + ending();
  }

  // A line that ends a case other than by being blank.
  std::string case_breaker() {
    switch (pick(0, 2)) {
      case 0: return "   " + ending();
      case 1: return "7 7" + ending();
      default: return "x" + ending();
    }
  }

  std::mt19937 random_;
  bool crlf_ = false;
  bool wide_ = false;
};

// The smallest input that still disagrees, by removing pieces while it does.
std::string shrink(std::string input) {
  for (std::size_t chunk = input.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t at = 0; at + chunk <= input.size();) {
      std::string smaller = input.substr(0, at) + input.substr(at + chunk);
      if (!agrees(smaller)) {
        input = std::move(smaller);
      } else {
        at += chunk;
      }
    }
  }
  return input;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '\n': out += "\\n\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default: out += ch;
    }
  }
  return out;
}

// The shapes of case that the comparison must have met, as the model saw them.
struct ShapesMet {
  bool all_contestants = false;  // 100 present
  bool over_64 = false;          // between 65 and 999 entries
  bool exactly_full = false;     // 1000 entries, no line dropped
  bool over_full = false;        // more lines than the 1000 kept
  bool tie_under_64 = false, tie_64_to_999 = false, tie_full = false;

  void add(const ModelCaseShape& c) {
    all_contestants |= c.present == 100;
    over_64 |= c.stored > 64 && c.stored < 1000;
    exactly_full |= c.stored == 1000 && c.offered == 1000;
    over_full |= c.stored == 1000 && c.offered > 1000;
    tie_under_64 |= c.tie && c.stored < 64;
    tie_64_to_999 |= c.tie && c.stored >= 64 && c.stored < 1000;
    tie_full |= c.tie && c.stored == 1000;
  }
};

TEST(ReferenceModel, AgreesOnGeneratedLogs) {
  LogMaker maker(20261229);
  ShapesMet met;
  for (int round = 0; round < 3000; ++round) {
    const std::string input = maker.make();
    std::vector<ModelCaseShape> shapes;
    const bool same = agrees(input, &shapes);
    for (const ModelCaseShape& shape : shapes) met.add(shape);
    if (same) continue;
    const std::string smallest = shrink(input);
    FAIL() << "round " << round << ": the program and the model differ on\n"
           << escaped(smallest) << "\nprogram:\n"
           << escaped(program_output(smallest, 1 << 16)) << "\nmodel:\n"
           << escaped(reference_scoreboard(smallest, OUTPUT_LIMIT));
  }
  // A change to the generator must not quietly stop it reaching the big shapes.
  EXPECT_TRUE(met.all_contestants) << "no case with all 100 contestants present";
  EXPECT_TRUE(met.over_64) << "no case of 65 to 999 entries";
  EXPECT_TRUE(met.exactly_full) << "no case of exactly 1000 lines";
  EXPECT_TRUE(met.over_full) << "no case of more than 1000 lines";
  EXPECT_TRUE(met.tie_under_64) << "no tie in a case under 64 entries";
  EXPECT_TRUE(met.tie_64_to_999) << "no tie in a case of 64 to 999 entries";
  EXPECT_TRUE(met.tie_full) << "no tie in a full case";
}

TEST(ReferenceModel, AgreesWhereverTheBlocksBreak) {
  LogMaker maker(7);
  for (int round = 0; round < 300; ++round) {
    const std::string input = maker.make();
    const std::string expected = reference_scoreboard(input, OUTPUT_LIMIT);
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4097}}) {
      ASSERT_EQ(program_output(input, piece), expected)
          << "round " << round << ", piece " << piece << ", input\n"
          << escaped(input);
    }
  }
}

}  // namespace
