#pragma once

#include "LookupDialogs.h"

#include <QStringList>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

// The club list TDlgClSuche ("Segelclub suchen ...") with its new-club dialog TDialogClub.
class ClubSearch {
public:
    struct NewClub {
        QString club;
        QString dsv;
        QString name;
        QString remark;
    };

    ClubSearch(store::DataModule& dm, platform::Prompter& prompter, LookupTarget target, const QString& typed,
               bool suppressDsv);

    static QString caption() { return QStringLiteral("Segelclub suchen ..."); }
    static QString newClubCaption() { return QStringLiteral("  Neuen Segelclub speichern..."); }

    // Club, tab, DSV number, tab, club name, tab, remark; in key order.
    const QStringList& rows() const { return m_rows; }
    // The row of the nearest abbreviation to the typed text.
    int startRow() const { return m_startRow; }

    void choose(int row);
    // "Schließen" or closing without a choice.
    void close();
    bool isDone() const { return m_done; }

    // "&Speichern" of the new-club dialog; false keeps the dialog open.
    bool saveNewClub(const NewClub& club);
    // "&Abbrechen" of the new-club dialog.
    void cancelNewClub(const QString& club);

private:
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    LookupTarget m_target;
    bool m_suppressDsv;
    QStringList m_rows;
    int m_startRow = 0;
    bool m_done = false;
};

} // namespace entry
