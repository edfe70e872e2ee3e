// scoreboard: reads contest judge logs on standard input and writes the standings of every case
// on standard output. It takes no options; arguments are ignored, with a note saying so.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "byte_stream.h"
#include "scoreboard.h"

int main(int argc, char** /*argv*/) {
  // A file name given as an argument would otherwise be ignored without a word, and the
  // program would wait for a terminal's input or write nothing.
  if (argc > 1) {
    std::fputs(
        "scoreboard: arguments are ignored; the judge log is read from standard input "
        "(scoreboard < LOG)\n",
        stderr);
  }
  FdSource input(STDIN_FILENO);
  FdSink output(STDOUT_FILENO);
  // At a terminal each case is shown once complete, as stdio's line buffering would show it.
  const OutputFlush flush =
      isatty(STDOUT_FILENO) != 0 ? OutputFlush::after_each_case : OutputFlush::in_blocks;
  const RunOutcome outcome = run_scoreboard(input, output, flush);
  if (outcome.failure == RunFailure::none) return 0;

  const char* what = outcome.failure == RunFailure::read ? "cannot read standard input"
                                                         : "cannot write standard output";
  std::fprintf(stderr, "scoreboard: %s: %s\n", what, std::strerror(outcome.error));
  return 1;
}
