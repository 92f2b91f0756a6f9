#pragma once
// Counts the program's heap allocations: a benchmark linked with AllocationCounter.cpp replaces
// the global operator new and can tell how many allocations a loop made.

// Allocations made through operator new since the program started.
long AllocationCount();
