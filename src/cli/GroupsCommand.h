#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace platform {
class ErrorReport;
class Prompter;
} // namespace platform
namespace store {
class DataModule;
}

namespace cli {

// `groups GROUP.R04 STEP ...`: the steps of the Gruppen tab.
struct GroupsOptions {
    enum class Step { First, New, Final, Random, Reset };
    Step step = Step::First;
    int groups = 0;        // first: --groups N, changing groups by the meander
    int pairing = 0;       // first: --pairs P, fixed groups B, G, R, Y; new: the new pairs
    bool letters = false;  // new: new letters for fixed groups
    int goldClass = 0;     // final: --gold K
    int silverClass = 0;   // final: --silver K
    int goldCount = 0;     // final: --count N
    QString currentFactor; // of the program's settings, for the scoring of the overall class
};

// Reads the step and its options that follow the group; nullopt with a German error text.
std::optional<GroupsOptions> parseGroupsOptions(const QStringList& arguments, QString& error);

// Runs the step over all entries in key order with the Gruppen tab's splitter (every message and
// question through the prompter). True when the step was done.
bool runGroupsStep(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                   const GroupsOptions& options, std::uint32_t seed);

} // namespace cli
