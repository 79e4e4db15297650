#pragma once

namespace store {

class DataModule;
class Table;

// Whether races have been sailed and scored in the group scoring: some group class (a primary
// class with group scoring) has a race scored ("1") or fixed from an earlier split ("2").
bool groupRacesScored(const Table& klassen);

// Brings the header's GrupWfn in line with the group classes; true when it changed. The scoring
// run calls it after every write-back, deleting a race's results after the statuses changed.
bool updateGroupRacesFlag(DataModule& dm);

} // namespace store
