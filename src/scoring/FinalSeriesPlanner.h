#pragma once

#include "store/FinalSeriesSettings.h"
#include "store/Table.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace scoring {

// The parameter edits of the Finale tab.
enum class FinalEdit {
    Race,         // SpinEdFinalWF
    Boats,        // SpinEdFinalBoote
    Multiplier,   // SpinEdPktMulti
    Groups,       // SpinEdFlottGrup
    FinalClass,   // SpinEdFinalPKl
    Fleet1,       // SpinEdFlott1PKl
    Fleet2,       // SpinEdFlott2PKl
    Fleet3,       // SpinEdFlott3PKl
    FleetOverall, // SpinEdFlottenSKl
    Overall,      // SpinEdGesamtSKl
};

// The object name of an edit's control.
QString finalEditName(FinalEdit edit);

// The values of the parameter edits.
struct FinalParameters {
    int finalRace = 0;
    int finalBoats = 10;
    float multiplier = 2.0f;
    int fleetGroups = 1;
    int finalClass = 0;
    std::array<int, 3> fleetClasses{};
    int fleetOverallClass = 0;
    int overallClass = 0;

    // The class number an edit holds (0 for the edits that hold no class).
    int classOf(FinalEdit edit) const;
    void setClass(FinalEdit edit, int classNumber);
    bool operator==(const FinalParameters&) const = default;
};

// How the boats were dealt out by a take-over.
struct FinalAssignment {
    QString key;  // SSNr
    int rank = 0; // GesamtRg (0: none)
    int primary = 0;
    int fleetGroup = 0; // 0 for a finalist
};

// The procedures of a championship with a final race: planning it, cancelling the planning, the
// checks of the parameter edits, taking the parameters over (the boats go into the final and
// fleet classes), and the mark that the fleet final was not held. Widget-free: the Finale tab
// and the batch tool run the same code; every message goes through the prompter.
class FinalSeriesPlanner {
public:
    FinalSeriesPlanner(store::DataModule& dm, platform::Prompter& prompter);

    // Where the qualification class is kept (the settings file); called when the parameters are
    // saved.
    void setQualificationClassStore(std::function<void(int)> store) { m_storeQualification = std::move(store); }
    // Makes the backup copy of the regatta file group before a take-over; gives the path of the
    // copy, or nullopt when none could be made (the hook has told the user why).
    void setBackupCopy(std::function<std::optional<QString>()> copy) { m_backup = std::move(copy); }

    int qualificationClass() const { return m_qualificationClass; }
    void setQualificationClass(int classNumber) { m_qualificationClass = classNumber; }

    // The stored settings (header of the open group) with the qualification class.
    store::FinalSeriesSettings stored() const;
    FinalParameters& parameters() { return m_parameters; }
    const FinalParameters& parameters() const { return m_parameters; }
    // The edits show the stored settings.
    void loadStored();
    static FinalParameters defaults() { return {}; }

    // The entries of the championship (primary class with the final-series mark) ordered by their
    // overall rank; entries without a rank come last, in key order.
    std::vector<store::RowId> rankOrder() const;

    // Checking the box: the qualification class becomes the primary class of the best-ranked boat;
    // then the confirmation. True when the user goes on (the edits are reset, roles 3 to 5 cleared).
    bool plan();
    // Unchecking the box or "Zurücksetzen": true when the planning was cancelled, false when the
    // box must be checked again.
    bool cancel();
    // Leaving a class number edit: false (with the message; the edit is set to 0) when refused;
    // otherwise the class gets its role.
    bool checkClassEdit(FinalEdit edit);
    // Leaving "Boote für das Finale": the warning for a number other than 10.
    void checkBoatsEdit();
    // "Übernehmen": the edits that are missing (each reported); empty when the parameters were
    // taken over. nullopt when the take-over was given up at the backup question.
    std::optional<std::vector<FinalEdit>> takeOver();
    // The boats as the last take-over dealt them out.
    const std::vector<FinalAssignment>& assignment() const { return m_assignment; }
    // ChBoxFinalFlotte: stored at once and explained.
    void setFleetFinalNotHeld(bool notHeld);
    // "Hilfe".
    void showHelp();

    // The race statuses the final-series classes get from the qualification class.
    static QString preparedStatuses(const QString& qualificationStatuses, int finalRace);
    // The fleet group of the i-th fleet boat (0-based) under the meander of the groups.
    static int fleetGroupOf(int position, int groups);

private:
    bool classCheckFails(FinalEdit edit, int n);
    void clearFinalRoles();
    void saveSettings(bool planned, bool finalScored, bool fleetNotHeld);
    void assignBoats(const store::FinalSeriesSettings& fs);
    void prepareClasses(const store::FinalSeriesSettings& fs);
    void clearBoats(const store::FinalSeriesSettings& was);
    store::FinalSeriesSettings settingsOfEdits() const;

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    FinalParameters m_parameters;
    int m_qualificationClass = 0;
    std::function<void(int)> m_storeQualification;
    std::function<std::optional<QString>()> m_backup;
    std::vector<FinalAssignment> m_assignment;
};

} // namespace scoring
