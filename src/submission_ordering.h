// The ordering, the first half of penalty accounting: a case's submission table sorted so that
// each contestant's entries on each problem stand together, in time order.
#pragma once

#include "case_tables.h"

// Sorts entries 1..submission_count by contestant, problem and time, with an accepted entry
// before every other entry of the same contestant, problem and time. Linear in the entries for
// a full case, with two fixed tables of room on the stack.
void order_submissions(CaseTables& tables);
