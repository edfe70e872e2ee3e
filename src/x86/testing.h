// For tests only: the AVX2 reader's parse of a single line, which the program never calls apart.
#pragma once

#include <string_view>

#include "case_tables.h"

// Parses the tidy line at the start of `block` with 16-byte vectors, as parse_tidy_line does,
// when it is at most 15 bytes with a contestant and a problem of at most 4 digits and a time of
// at most 8; returns where its newline is, or nullptr for any other line. Needs a CPU that runs
// AVX2_KERNELS; INPUT_READ_AHEAD bytes must be readable from the block's start.
const char* parse_tidy_line_avx2(std::string_view block, Submission& entry);
