#pragma once

#include "LookupDialogs.h"

#include <QStringList>
#include <vector>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

// The boat-type list TDlgBoSuche ("Bootstyp suchen ...") with its new-boat dialog TDialogBoot.
class BoatSearch {
public:
    struct NewBoat {
        QString type;
        QString yardstick;
        QString ab;
        QString definition;
        QString category;
        QString remark;
    };

    // showInactive: opened for several matches, inactive types are listed too.
    BoatSearch(store::DataModule& dm, platform::Prompter& prompter, LookupTarget target, const QString& typed,
               bool showInactive);

    static QString caption() { return QStringLiteral("Bootstyp suchen ..."); }
    static QString newBoatCaption() { return QStringLiteral("  Neuen Boots-Typ speichern..."); }
    static QStringList categories();

    // "Gewählte Boote automatisch aktivieren (x)?" and "Nur aktivierte (x) Boote zeigen?".
    bool autoActivate() const { return m_autoActivate; }
    void setAutoActivate(bool on) { m_autoActivate = on; }
    bool onlyActive() const { return m_onlyActive; }
    void setOnlyActive(bool on);

    // Type, yardstick, A/B, definition, category, remark, separated by tabs.
    const QStringList& rows() const { return m_rows; }
    int startRow() const { return m_startRow; }

    void choose(int row);
    void close();
    bool isDone() const { return m_done; }

    // Leaving the yardstick field of the new-boat dialog; false clears and focuses it.
    bool yardstickExit(const QString& text);
    bool saveNewBoat(const NewBoat& boat);
    void cancelNewBoat(const QString& type);

private:
    void build();

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    LookupTarget m_target;
    QString m_typed;
    bool m_autoActivate = true;
    bool m_onlyActive = true;
    QStringList m_rows;
    std::vector<long long> m_ids;
    int m_startRow = 0;
    bool m_done = false;
};

} // namespace entry
