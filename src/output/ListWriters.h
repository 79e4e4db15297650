#pragma once

#include "output/ListContext.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

namespace scoring {
struct ClassRun;
}

namespace output {

// The text lists: tab-separated lines, every value followed by a tab. The result lists and the
// certificate data read the entries in final order from the scoring run of the class.
QStringList resultsTextList(const ListContext& context, const scoring::ClassRun& run, const ListRequest& request);
QStringList entryTextList(const ListContext& context, const ListRequest& request);
QStringList certificateData(const ListContext& context, const scoring::ClassRun& run);

// The text file of a list as written: Windows-1252, CR LF.
QByteArray textFileBytes(const QStringList& lines);

// What the pages take from the program's settings: the organising club, its racing area and the
// font sizes of the nine items of the extended header (digits 1 to 4); the printed lists also show
// the club's abbreviation and address.
struct PageSettings {
    QString organizer;
    QString racingArea;
    QString fontSizes = QStringLiteral("111111111");
    QString abbreviation;
    QString street;
    QString town;
    QString phone;
    QString graphicsFolder; // logo and footer picture of the printed lists
};

// The HTML page of a list (entry list without a run, every other list with one). stamp is the
// time shown as "Stand:". The page is Windows-1252 and says so; characters the code page lacks are
// written as character references. For the prize-giving and press lists firstBoats is set back to
// the number of boats written when fewer were there.
QByteArray htmlPage(const ListContext& context, const scoring::ClassRun* run, ListRequest& request,
                    const QDateTime& stamp, const PageSettings& page = {});

// Text of the regatta in a page: & < > " ' and the umlauts as entities.
QString htmlEscaped(const QString& text);

} // namespace output
