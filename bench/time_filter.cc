// Times filters against `wc -l` on the same log, in interleaved runs, and reports the medians
// and each filter's peak resident memory.
//
//   time_filter RUNS LOG PROGRAM...
//
// Each round runs `wc -l` and then every PROGRAM, in an order that turns each round, so that a
// drift of the machine's speed falls on all alike. Prints one line per PROGRAM: the median
// seconds, MB/s, lines/s, the median of its rounds' ratios to `wc -l` (with the median time of
// `wc -l`) and the peak RSS.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Sample {
  double seconds = 0;
  long peak_kib = 0;
};

// Runs argv with standard input from `log` and standard output to /dev/null.
Sample run_once(const char* log, char* const argv[]) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (pid == 0) {
    const int in = open(log, O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(126);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) {
    std::perror("wait4");
    std::exit(1);
  }
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "time_filter: %s failed (status %d)\n", argv[0], status);
    std::exit(1);
  }
  return {std::chrono::duration<double>(stop - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Size in bytes and number of newlines of the log.
void measure_log(const char* log, double& bytes, double& lines) {
  std::FILE* file = std::fopen(log, "rb");
  if (file == nullptr) {
    std::perror(log);
    std::exit(1);
  }
  static char buffer[1 << 16];
  bytes = lines = 0;
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes += static_cast<double>(n);
    lines += static_cast<double>(std::count(buffer, buffer + n, '\n'));
  }
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: time_filter RUNS LOG PROGRAM...\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const char* log = argv[2];
  char wc[] = "wc";
  char dash_l[] = "-l";
  char* wc_argv[] = {wc, dash_l, nullptr};
  const int programs = argc - 3;
  std::vector<std::vector<char*>> program_argv;
  program_argv.reserve(static_cast<std::size_t>(programs));
  for (int p = 0; p < programs; ++p) program_argv.push_back({argv[3 + p], nullptr});

  std::vector<double> wc_times;
  std::vector<std::vector<double>> times(programs), ratios(programs);
  std::vector<long> peak_kib(programs, 0);
  run_once(log, wc_argv);  // warm the page cache and the binaries
  for (auto& program : program_argv) run_once(log, program.data());
  for (int r = 0; r < runs; ++r) {
    const double wc_seconds = run_once(log, wc_argv).seconds;
    wc_times.push_back(wc_seconds);
    for (int i = 0; i < programs; ++i) {
      const int p = (r + i) % programs;
      const Sample sample = run_once(log, program_argv[p].data());
      times[p].push_back(sample.seconds);
      ratios[p].push_back(sample.seconds / wc_seconds);
      peak_kib[p] = std::max(peak_kib[p], sample.peak_kib);
    }
  }

  double bytes = 0, lines = 0;
  measure_log(log, bytes, lines);
  for (int p = 0; p < programs; ++p) {
    const double seconds = median(times[p]);
    std::printf("%8.4f s  %8.1f MB/s  %12.0f lines/s  %6.1fx wc -l (%.4f s)  peak %ld KiB\n",
                seconds, bytes / seconds / 1e6, lines / seconds, median(ratios[p]),
                median(wc_times), peak_kib[p]);
  }
  return 0;
}
