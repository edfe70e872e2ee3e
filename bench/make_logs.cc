// Writes judge logs for the benchmarks, always the same for the same arguments.
//
//   make_logs SHAPE FILE
//
// SHAPE is "worst" (2000 cases of 1000 lines, every case full), "small" (200000 cases of 10
// lines), "one-line" (200000 cases of one line), "judge" (2000 cases of 200 to 1000 lines each,
// written as a judge writes them: in time order, mostly rejections), "bytes:N" (cases of 1000 lines
// up to about N bytes in all), "long-line:N" (a case with a line of N bytes among its submissions)
// or "no-newline:N" (N bytes without a newline).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "log_generator.h"

namespace {

// Writes `cases` cases of `lines_per_case` random lines each, or, when that is 0, cases written
// as a judge writes them, of 200 to 1000 lines each. Of the latter it checks that the log has
// the shape it is for: most contestants present in a case, most lines rejections.
int write_log(std::FILE* out, long cases, int lines_per_case, std::mt19937_64& random) {
  std::fprintf(out, "%ld\n\n", cases);
  std::uniform_int_distribution<int> judge_lines(200, 1000);
  long present = 0, lines = 0, rejected = 0;
  std::string text;
  for (long c = 0; c < cases; ++c) {
    text.clear();
    if (c > 0) text += '\n';
    if (lines_per_case > 0) {
      append_random_case(text, lines_per_case, random);
    } else {
      const std::size_t start = text.size();
      append_judge_case(text, judge_lines(random), random);
      std::array<bool, 101> seen{};
      for (std::size_t at = start; at < text.size(); at = text.find('\n', at) + 1) {
        seen[static_cast<std::size_t>(std::atoi(text.c_str() + at))] = true;
        rejected += text[text.find('\n', at) - 1] == 'I';
        ++lines;
      }
      present += std::count(seen.begin(), seen.end(), true);
    }
    std::fwrite(text.data(), 1, text.size(), out);
  }
  if (lines_per_case == 0 && (present < cases * 90 || rejected * 2 < lines)) {
    std::fprintf(stderr,
                 "make_logs: the judge log missed its shape (%ld present, %ld of %ld lines "
                 "rejected)\n",
                 present, rejected, lines);
    return 1;
  }
  return 0;
}

// The logs that memory must not grow with: a huge line inside a case, or no newline at all.
int write_hostile(const std::string& shape, const char* path) {
  const bool long_line = shape.rfind("long-line:", 0) == 0;
  const long size = std::atol(shape.c_str() + shape.find(':') + 1);
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::perror(path);
    return 1;
  }
  if (long_line) std::fputs("1\n\n1 1 5 C\n2 2 7 C", out);
  static char filler[1 << 16];
  std::memset(filler, long_line ? 'x' : '7', sizeof filler);
  for (long left = size; left > 0; left -= static_cast<long>(sizeof filler)) {
    std::fwrite(filler, 1, std::min<std::size_t>(sizeof filler, static_cast<std::size_t>(left)),
                out);
  }
  if (long_line) std::fputs("\n3 1 9 I\n3 1 11 C\n", out);
  if (std::fclose(out) != 0) {
    std::perror(path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(
        stderr,
        "usage: make_logs worst|small|one-line|judge|bytes:N|long-line:N|no-newline:N FILE\n");
    return 2;
  }
  const std::string shape = argv[1];
  if (shape.rfind("long-line:", 0) == 0 || shape.rfind("no-newline:", 0) == 0) {
    return write_hostile(shape, argv[2]);
  }
  long cases = 0;
  int lines_per_case = 1000;  // 0: judge-written cases
  if (shape == "judge") {
    cases = 2000;
    lines_per_case = 0;
  } else if (shape == "worst") {
    cases = 2000;
  } else if (shape == "small") {
    cases = 200000;
    lines_per_case = 10;
  } else if (shape == "one-line") {
    cases = 200000;
    lines_per_case = 1;
  } else if (shape.rfind("bytes:", 0) == 0) {
    cases = std::max(1L, std::atol(shape.c_str() + 6) / 10600);  // a 1000-line case is ~10.6 kB
  } else {
    std::fprintf(stderr, "make_logs: unknown shape %s\n", argv[1]);
    return 2;
  }

  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  std::mt19937_64 random(20261229);
  const int status = write_log(out, cases, lines_per_case, random);
  if (std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return status;
}
