#pragma once

namespace store {

class DataModule;

// The rules that keep the modified state of the open group: which stores mark it, and the marks
// that suspend that (bulk runs, the header-posted mark). Installed once on the views of a data
// module; the content rules of the editors hang on the same view events beside them.
void installModifiedRules(DataModule& dm);

} // namespace store
