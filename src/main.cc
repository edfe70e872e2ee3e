// scoreboard: reads contest judge logs on standard input and writes the standings of every case
// on standard output. It takes no options; arguments are ignored.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "byte_stream.h"
#include "scoreboard.h"

int main() {
  FdSource input(STDIN_FILENO);
  FdSink output(STDOUT_FILENO);
  const RunOutcome outcome = run_scoreboard(input, output);
  if (outcome.failure == RunFailure::none) return 0;

  const char* what = outcome.failure == RunFailure::read ? "cannot read standard input"
                                                         : "cannot write standard output";
  std::fprintf(stderr, "scoreboard: %s: %s\n", what, std::strerror(outcome.error));
  return 1;
}
