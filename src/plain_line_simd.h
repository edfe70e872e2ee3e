// The vector form of reading plain log lines: built on x86-64 with the option
// SCOREBOARD_X86_PATHS (on by default), and run where the CPU has AVX2, BMI and BMI2.
#pragma once

#include <cstddef>
#include <string_view>

#include "case_tables.h"

// True when this build has the vector form and the CPU runs it (it needs AVX2, BMI and BMI2).
bool vector_reader_runs();

// read_plain_lines for the lines that parse_submission_line_plain_vector takes: stops at the
// first line it does not take. Needs vector_reader_runs(); INPUT_READ_AHEAD bytes must be
// readable from every byte of the block.
std::size_t read_plain_lines_vector(std::string_view block, CaseTables& tables);

// Parses the plain line at the start of `block` with 16-byte vectors, as
// parse_submission_line_plain does, when it is at most 15 bytes with a contestant and a problem
// of at most 4 digits and a time of at most 8; returns where its newline is, or nullptr for any
// other line, or always when vector_reader_runs() is false. INPUT_READ_AHEAD bytes must be
// readable from the block's start.
const char* parse_submission_line_plain_vector(std::string_view block, Submission& entry);
