/*
 * Runs the scoreboard in-process on a string and returns its outcome with the text it wrote; both
 * entry points build a byte source and share run_from.
 */
#include "run_filter.h"

#include <cerrno>

#include "stream_doubles.h"

namespace {

FilterRun run_from(ByteSource& source, std::size_t output_limit, OutputFlush flush) {
  // With npos as the piece size, only the remaining capacity can shorten a write.
  PieceSink sink(std::string::npos, output_limit, ENOSPC);
  FilterRun run;
  run.outcome = run_scoreboard(source, sink, flush);
  run.output = sink.text();
  return run;
}

}  // namespace

FilterRun run_filter(std::string_view log, std::size_t piece, std::size_t output_limit,
                     OutputFlush flush) {
  PieceSource source(log, piece);
  return run_from(source, output_limit, flush);
}

FilterRun run_filter_in_short_reads(std::string_view log, std::uint64_t seed, std::size_t longest,
                                    std::size_t output_limit) {
  ShortReadSource source(log, seed, longest);
  return run_from(source, output_limit, OutputFlush::in_blocks);
}
