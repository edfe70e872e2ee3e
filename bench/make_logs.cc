// Writes judge logs for the benchmarks, always the same for the same arguments.
//
//   make_logs SHAPE FILE
//
// SHAPE is "worst" (2000 cases of 1000 lines, every case full), "small" (200000 cases of 10
// lines), or "bytes:N" (cases of 1000 lines up to about N bytes in all).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr char kVerdicts[] = "CCCCCIIIIIIIIIIEEX";  // mostly rejected and accepted, some neutral

void write_log(std::FILE* out, long cases, int lines_per_case, std::mt19937_64& random) {
  std::fprintf(out, "%ld\n\n", cases);
  std::uniform_int_distribution<int> contestant(1, 100);
  std::uniform_int_distribution<int> problem(1, 9);
  std::uniform_int_distribution<int> time(0, 300);
  std::uniform_int_distribution<std::size_t> verdict(0, sizeof kVerdicts - 2);
  for (long c = 0; c < cases; ++c) {
    if (c > 0) std::fputc('\n', out);
    for (int i = 0; i < lines_per_case; ++i) {
      std::fprintf(out, "%d %d %d %c\n", contestant(random), problem(random), time(random),
                   kVerdicts[verdict(random)]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_logs worst|small|bytes:N FILE\n");
    return 2;
  }
  const std::string shape = argv[1];
  long cases = 0;
  int lines_per_case = 1000;
  if (shape == "worst") {
    cases = 2000;
  } else if (shape == "small") {
    cases = 200000;
    lines_per_case = 10;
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
  write_log(out, cases, lines_per_case, random);
  if (std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
