#include "plain_line_simd.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "border_lines.h"
#include "submission_reader.h"
#include "text_input.h"

namespace {

// What a plain-line parser made of the line at the start of a block.
struct PlainResult {
  std::ptrdiff_t newline = -1;  // the newline's offset, or -1 when the line was refused
  Submission entry;
};

// The block as TextInput leaves it: `content`, the newline after it, zeros up to the read-ahead.
struct Block {
  explicit Block(const std::string& content)
      : bytes(content + '\n' + std::string(INPUT_READ_AHEAD, '\0')), size(content.size()) {}
  std::string_view view() const { return {bytes.data(), size}; }
  std::string bytes;
  std::size_t size;
};

template <typename Parse>
PlainResult parse_with(Parse parse, const Block& block) {
  PlainResult result;
  const char* newline = parse(block.view(), result.entry);
  if (newline != nullptr) result.newline = newline - block.view().data();
  return result;
}

// Whether a plain line is one the vector form must take: at most 15 bytes, a contestant and a
// problem of at most 4 digits, a time of at most 8.
bool vector_sized(const std::string& line) {
  const std::size_t space1 = line.find(' ');
  const std::size_t space2 = line.find(' ', space1 + 1);
  const std::size_t space3 = line.find(' ', space2 + 1);
  return line.size() <= 15 && space1 <= 4 && space2 - space1 - 1 <= 4 && space3 - space2 - 1 <= 8;
}

// Checks the vector form against the scalar one on `line` followed by `after`.
void expect_agreement(const std::string& line, const std::string& after) {
  const Block block(line + after);
  const PlainResult scalar = parse_with(parse_submission_line_plain, block);
  const PlainResult vector = parse_with(parse_submission_line_plain_vector, block);
  if (vector.newline >= 0) {
    ASSERT_EQ(vector.newline, scalar.newline);
    EXPECT_EQ(vector.entry.contestant, scalar.entry.contestant);
    EXPECT_EQ(vector.entry.problem, scalar.entry.problem);
    EXPECT_EQ(vector.entry.time, scalar.entry.time);
    EXPECT_EQ(vector.entry.verdict, scalar.entry.verdict);
  } else if (scalar.newline >= 0) {
    // Refused only when the scalar form's line is too long for the vector.
    const std::string scalar_line(block.view().substr(0, static_cast<std::size_t>(scalar.newline)));
    EXPECT_FALSE(vector_sized(scalar_line)) << "the vector form refused a line it must take";
  }
}

TEST(PlainLineVector, AgreesWithTheScalarParser) {
  if (!vector_reader_runs()) GTEST_SKIP() << "plain lines are read with the scalar form alone";
  for (const std::string& line : plain_border_lines()) {
    SCOPED_TRACE("line \"" + line + "\"");
    // Followed by more lines, by the block's end right after its newline, or cut by the end.
    expect_agreement(line, "\n7 7 7 C\n");
    expect_agreement(line, "\n");
    expect_agreement(line, "");
    // Cut by the block's end at every byte.
    for (std::size_t cut = 0; cut < line.size(); ++cut) expect_agreement(line.substr(0, cut), "");
  }
}

TEST(PlainLineVector, AgreesOnRandomLines) {
  if (!vector_reader_runs()) GTEST_SKIP() << "plain lines are read with the scalar form alone";
  std::mt19937 random(11);
  const char alphabet[] = "0123456789  \r\tCI\x80";
  int taken = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    if (round % 2 == 0) {
      // Plain lines of every width: numbers of 1 to 9 digits, LF or CR LF.
      for (int field = 0; field < 3; ++field) {
        const int digits = static_cast<int>(random() % 9) + 1;
        for (int d = 0; d < digits; ++d) line += static_cast<char>('0' + random() % 10);
        line += ' ';
      }
      line += "CIE?"[random() % 4];
      if (random() % 3 == 0) line += '\r';
      taken += vector_sized(line) ? 1 : 0;
    } else {
      const std::size_t size = random() % 20;
      for (std::size_t i = 0; i < size; ++i) line += alphabet[random() % (sizeof alphabet - 1)];
    }
    SCOPED_TRACE("round " + std::to_string(round));
    expect_agreement(line, "\n1 1 1 C\n");
    expect_agreement(line, "");
  }
  EXPECT_GT(taken, 1000) << "the generator must reach lines the vector form takes";
}

}  // namespace
