#pragma once

#include "output/ListWriters.h"

#include <functional>

namespace output {
class ListProducer;
}

namespace shell {

class MainSettings;

// What the lists take from the program's settings: the organising club with its racing area and
// address, the font sizes of the extended header and the graphics folder of the printed lists.
output::PageSettings pageSettings(const MainSettings& settings);

// Ties a list producer to the program's settings, the same way for the Drucken tab and the batch
// tool: the current factor and the qualification class of its scoring runs and the page settings,
// read anew at every list. settings gives nullptr where there are none (the defaults then).
void useProgramSettings(output::ListProducer& producer, std::function<const MainSettings*()> settings);

} // namespace shell
