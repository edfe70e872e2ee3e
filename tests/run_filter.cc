#include "run_filter.h"

#include <cerrno>

#include "stream_doubles.h"

FilterRun run_filter(std::string_view log, std::size_t piece, std::size_t output_limit,
                     OutputFlush flush) {
  PieceSource source(log, piece);
  PieceSink sink(std::string::npos, output_limit, ENOSPC);
  FilterRun run;
  run.outcome = run_scoreboard(source, sink, flush);
  run.output = sink.text();
  return run;
}
