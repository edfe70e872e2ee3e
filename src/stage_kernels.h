// The stage kernels: the inner loops that have a machine-specific form, one table of them per
// instruction set. One table is chosen at start-up from what the CPU has (stage_kernels.cc, the
// one selection point), and the stages call these loops only through it. The portable table is
// the fallback on every machine and the reference that the others are tested against. A slot is
// here only while some table's own form of it pays in `make bench` (doc/performance.md): the
// AVX2 reader, the AVX2 ordering, and the ranking's exchanges (conditional moves on x86-64, which
// the AVX2 table shares).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "case_tables.h"

struct StageKernels {
  const char* name;     // "portable", "x86-64", "avx2": as tests and benchmarks name the table
  bool (*runs_here)();  // whether this CPU has what the table's code needs

  // Reading (submission_reader.h): records the tidy lines at the front of `block` that end
  // inside it and returns the bytes it took; it stops at the first other line. A form takes the
  // lines that its own code does not with parse_tidy_line.
  std::size_t (*read_tidy_lines)(std::string_view block, CaseTables& tables);

  // Ordering (submission_ordering.h): sorts table[0, n), at most MAX_SUBMISSIONS entries, in
  // place, as order_submissions orders a case. Every form is submission_keys.h's order_entries
  // made of that form's own steps.
  void (*order_entries)(Submission* table, int n);

  // Ranking (standings_ranking_procedure.h): leaves packed[0, n), whose least number is `lowest`,
  // in the order that the exchange procedure leaves. Every form takes the direct rule where it is
  // the faster, and its own passes elsewhere.
  void (*rank_places)(std::int64_t* packed, int n, std::int64_t lowest);
};

// The portable kernels, which every machine runs.
extern const StageKernels PORTABLE_KERNELS;

// runs_here of a table that every CPU of its build runs.
bool runs_on_every_cpu();

namespace stage_kernels_choice {
// Set only by stage_kernels.cc: at start-up, and by a test's choice. Read through
// stage_kernels(), inline, since a small case asks for it several times.
extern const StageKernels* active;
}  // namespace stage_kernels_choice

// The table in use: the best one that this CPU runs, chosen once at start-up.
inline const StageKernels& stage_kernels() { return *stage_kernels_choice::active; }
