// Ordering a case's standings slots best first.
#pragma once

#include "case_tables.h"

// Orders the occupied slots best first (more solved, then less penalty time) by the exchange
// procedure whose tie order is part of the output: for each occupied slot i in ascending order,
// and each later occupied slot j, exchange the triples when slot i ranks below slot j.
// Needs fill_standings_slots first, and penalty times within 2^35 either way, as accounting
// leaves them.
void rank_standings(CaseTables& tables);
