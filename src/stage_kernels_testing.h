// For tests and benchmarks only: every kernel table this build has, and the choice of the one
// the stages use, so that one run of the tests can put every form the CPU runs to every test.
#pragma once

#include <span>

#include "stage_kernels.h"

// Every table this build has, the best first; runs_here() tells which this CPU can run.
std::span<const StageKernels* const> built_stage_kernels();

// The table that start-up chose, before any test's choice.
const StageKernels& stage_kernels_at_start();

// From now on the stages use `kernels`, which this CPU must run.
void use_stage_kernels(const StageKernels& kernels);
