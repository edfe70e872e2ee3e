// Ordering a case's submission table and turning it into each contestant's penalty time.
#pragma once

#include "case_tables.h"

// Sorts entries 1..submission_count by contestant, problem and time, with an accepted entry
// before every other entry of the same contestant, problem and time (submission_ordering.cc).
// Linear in the entries for a full case, with two fixed tables of room on the stack.
void order_submissions(CaseTables& tables);

// Adds to penalty_time[c], for every problem p that c solved, the time of c's earliest accepted
// entry on p plus REJECT_PENALTY per rejected entry on p before it. Needs order_submissions first.
void accumulate_penalties(CaseTables& tables);
