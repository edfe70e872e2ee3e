// The x86-64 kernel tables (stage_kernels.h) and what their files share. This folder is built
// only for x86-64 with the option SCOREBOARD_X86_PATHS on, and only stage_kernels.cc and the
// folder's own files include this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "case_tables.h"
#include "stage_kernels.h"

// The one target of this folder's vector code, put on each function that uses it rather than
// on whole files, so that no inline function of a shared header is ever compiled for it.
#define AVX2_TARGET __attribute__((target("avx2,bmi,bmi2")))

// x86-64 as every such CPU has it: the portable kernels, but for conditional moves written out
// where GCC makes a branch of every C++ form.
extern const StageKernels X86_64_KERNELS;
// With AVX2, BMI and BMI2 besides: the vector forms.
extern const StageKernels AVX2_KERNELS;

// The kernels of each stage, as stage_kernels.h words their contracts.
void rank_places_x86_64(std::int64_t* packed, int n, std::int64_t lowest);
std::size_t read_tidy_lines_avx2(std::string_view block, CaseTables& tables);
void order_entries_avx2(Submission* table, int n);
