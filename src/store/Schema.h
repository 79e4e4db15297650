#pragma once

#include "TableDef.h"

namespace store::schema {

// The tables of a regatta file group and the three master tables, with their fields in the
// order they are created.
const TableDef& regatta();
const TableDef& klassen();
const TableDef& segler();
const TableDef& ergeb();
const TableDef& wf();
const TableDef& crew();
const TableDef& stamm();
const TableDef& clubs();
const TableDef& boote();

} // namespace store::schema
