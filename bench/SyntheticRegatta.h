#pragma once

#include "store/DataModule.h"

namespace bench {

// Fills the open group of a data module with a synthetic regatta: 15 classes, the given number of
// entries spread over them, a result row for every entry and race, and a protocol per class and race.
void fillRegatta(store::DataModule& dm, int entries, int races);

// Peak resident memory of this process in MiB (0 where the system does not tell).
double peakMemoryMiB();

// CPU seconds of the calling thread, the clock Google Benchmark's "CPU" column reads: for ratios
// of two pieces of work measured side by side in one run.
double threadCpuSeconds();

} // namespace bench
