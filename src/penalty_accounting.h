// Penalty accounting: ordering a case's submission table (submission_ordering.h) and turning it
// into each contestant's penalty time.
#pragma once

#include "case_tables.h"
#include "submission_ordering.h"  // its first stage

// Adds to penalty_time[c], for every problem p that c solved, the time of c's earliest accepted
// entry on p plus REJECT_PENALTY per rejected entry on p before it. Needs order_submissions first.
void accumulate_penalties(CaseTables& tables);
