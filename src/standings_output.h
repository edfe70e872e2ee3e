// Writing one case's standings.
#pragma once

#include "case_tables.h"
#include "text_output.h"

// Writes "contestant solved penalty\n" for every occupied slot in slot order, then "\n".
// Needs fill_standings_slots first.
void print_standings(TextOutput& output, const CaseTables& tables);
