#pragma once

#include "scoring/FinalSeriesPlanner.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Prompter;
}

namespace cli {

// `final GROUP.R04 --race R --final-class N --fleet-classes A[,B[,C]] [--boats N] [--multiplier M]
// [--fleet-overall N] [--overall N]`, `final GROUP.R04 --cancel`,
// `final GROUP.R04 --fleet-final held|not-held`
struct FinalOptions {
    enum class Action { TakeOver, Cancel, FleetFinal };
    Action action = Action::TakeOver;
    scoring::FinalParameters parameters;
    bool fleetFinalNotHeld = false;
};

// Reads the options that follow the group; nullopt with a German error text for a wrong call.
std::optional<FinalOptions> parseFinalOptions(const QStringList& arguments, QString& error);

// Runs the procedure of the Finale tab on the open group: planning (its confirmation is answered
// by --yes), the checks of every class number and of the number of boats, and the take-over; or
// the cancelling of the planning; or the mark of the fleet final. True when it was done.
bool runFinal(scoring::FinalSeriesPlanner& planner, platform::Prompter& prompter, const FinalOptions& options);

} // namespace cli
