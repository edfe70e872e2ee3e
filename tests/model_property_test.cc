// The program against the plain reference model on thousands of generated logs that mix every
// shape the reading rules speak of. On a mismatch it prints the smallest input it can find.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "byte_stream.h"
#include "reference_model.h"
#include "scoreboard.h"
#include "stream_doubles.h"

namespace {

constexpr std::size_t OUTPUT_LIMIT = 1 << 20;

// The program's output, cut like the model's; served in pieces of `piece` bytes.
std::string program_output(const std::string& input, std::size_t piece) {
  PieceSource source(input, piece);
  PieceSink sink(std::string::npos, OUTPUT_LIMIT, ENOSPC);
  run_scoreboard(source, sink);
  return sink.text();
}

bool agrees(const std::string& input) {
  return program_output(input, 1 << 16) == reference_scoreboard(input, OUTPUT_LIMIT);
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

TEST(ReferenceModel, AgreesOnGeneratedLogs) {
  LogMaker maker(20261229);
  for (int round = 0; round < 3000; ++round) {
    const std::string input = maker.make();
    if (agrees(input)) continue;
    const std::string smallest = shrink(input);
    FAIL() << "round " << round << ": the program and the model differ on\n"
           << escaped(smallest) << "\nprogram:\n"
           << escaped(program_output(smallest, 1 << 16)) << "\nmodel:\n"
           << escaped(reference_scoreboard(smallest, OUTPUT_LIMIT));
  }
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
