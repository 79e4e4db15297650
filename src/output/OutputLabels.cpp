/*
 * Holds the German and English captions of the lists and looks them up by row number and language.
 * A fixed table of UTF-8 pairs supplies every row except the wind and course-length rows; those
 * two are kept in each object as a German and an English text, so they can follow a regatta's
 * units. The constructor seeds them from the table, and forRegatta chooses the language from the
 * regatta's text before setUnits rewrites them. Each lookup converts the table's UTF-8 bytes to a
 * QString.
 */
#include "output/OutputLabels.h"

namespace output {

namespace {

// One caption row. An empty English text, as in row 0 "Ges" or row 93 "Lfd ", gives an empty
// caption in English lists.
struct Row {
    const char* german;
    const char* english;
};

// UTF-8 texts, exact with their blanks.
constexpr std::array<Row, OutputLabels::kCount> kRows{{
    {"Ges", ""},
    {"Pl", "Pos"},
    {"Land", "Ctry"},
    {"Segel-Nr.", "Sail No"},
    {"Wettfahrt", "Race"},
    {"Yachtname", "Boat Name"},
    {"Steuermann/frau", "Helmsman"},
    {"Steuermann", "Helmsman"},
    {"Vorschoter", "Crew"},
    {"Vorname", "First Name"},
    {"JG", "YB"}, // 10
    {"Geburts-", "Birth"},
    {"Datum: ", "Date: "},
    {"1. Wettf.", "Race 1"},
    {"2. Wettf.", "Race 2"},
    {"3. Wettf.", "Race 3"},
    {"4. Wettf.", "Race 4"},
    {"Wf", "R"},
    {"Geseg.", "Elapsed"},
    {"Berechn.", "Correct."},
    {"Platz", "Place"}, // 20
    {"Rang", "Pos"},
    {"Pkt", "Pts"},
    {"Ges Pk", "Tot Pts"},
    {"Wf-Ltr: ", "Race Mgr: "},
    {"Punktsystem: ", "Scoring System: "},
    {"Wertung: ", "Scoring: "},
    {"Vorläufiges Zwischenergebnis:  ", "Preliminary Results:  "},
    {"Zwischenergebnis:  ", "Preliminary Results:  "},
    {"Ergebnis:  ", "Results:  "},
    {"Klassen-Wertung", "Class Scoring"}, // 30
    {"Yardstick-Wertung", "Yardstick"},
    {"Yardstick/Strom-Wertung", "Yardstick/River"},
    {"ORC Club  Zeit/Zeit", "ORC Club Time-on-Time"},
    {"ORC Club  Zeit/Distanz", "ORC Club Time-on-Distance"},
    {"Gruppen-Wertung", "Group Scoring"},
    {"Wertung / RL-F: ", "Scoring / RL-F: "},
    {"Ges", "Total"},
    {"Seite: ", "Page: "},
    {"Wettfahrtdatum", "Racing date"},
    {"Wettfahrtstart", "Race starting time"}, // 40
    {"Zieleinlauf des Ersten", "Finishing time of the winner"},
    {"Wettfahrtende", "Race finishing time"},
    {"Windrichtung", "Wind direction"},
    {"Windstärke (Bft)", "Wind forse (Bft)"},
    {"Bahnlänge (sm)", "Course length (nm)"},
    {"Mittl. Geschwindigkeit (kn)", "Average speed (kn)"},
    {"Stromstärke (km/h)", "Stromstärke (km/h)"},
    {"Hinweis:", "Remarks:"},
    {"Revier:", "Racing Area:"},
    {"( ) = Streicher", "( ) = Discards"}, // 50
    {"w = Wiedergutmachung", "w = Redress given (RDG)"},
    {"s = Wertungsstrafe (SCP)", "s = Scoring Penalty (SCP)"},
    {"z = Z-Flaggenstrafe (ZFP)", "z = Z-Flag Penalty (ZFP)"},
    {"Stand:  ", "Produced:  "},
    {"Steuermann/Vorsch.", "Helmsman/Crew"},
    {"Steuermann/Crew", "Helmsman/Crew"},
    {"Bootstyp", "Boat Type"},
    {"RL-Pkt", "RL-Pts"},
    {"Segel_Nr", "Sail_No"},
    {"Ergebnis Wettfahrt ", "Results Race "}, // 60
    {" sm", " nm"},
    {"Punkte pro Wettfahrt", "Points per Race"},
    {"W 1", "R 1"},
    {"W 2", "R 2"},
    {"W 3", "R 3"},
    {"W 4", "R 4"},
    {"W 5", "R 5"},
    {"W 6", "R 6"},
    {"W 7", "R 7"},
    {"W 8", "R 8"}, // 70
    {"W 9", "R 9"},
    {"W 10", "R 10"},
    {"W 11", "R 11"},
    {"W 12", "R 12"},
    {"Punkte für DNC, DNS, DNF, DSQ..", "Points for DNC, DNS, DNF, DSQ.."},
    {"Punkte für DNA (nicht angereist)", "Points for DNA"},
    {"Veranstalter:", "Organizer:"},
    {"Segler", "Sailor"},
    {"Stm-Club", "Club"},
    {"1. Wettfahrt", "Race 1"}, // 80
    {"2. Wettfahrt", "Race 2"},
    {"3. Wettfahrt", "Race 3"},
    {"4. Wettfahrt", "Race 4"},
    {"Zeit", "Time"},
    {"Ges.", "Elap."},
    {"Ber.", "Corr."},
    {"Meldeliste:  ", "Entry List:  "},
    {"Gruppe", "Group"},
    {"Geburts-", "Birth"},
    {"Datum", "Date"}, // 90
    {"Segel-Club", "Sailing Club"},
    {"Klassen", "Classes"},
    {"Lfd ", ""},
    {"Nr", "No"},
    {"Veranstaltung: ", "Event: "},
    {"Klasse: ", "Class: "},
    {"W", "R"},
    {"Gesegelt", "Elapsed"},
    {"Berechnet", "Corrected"},
    {"Ges.Pkt", "Tot.Pts"}, // 100
    {"3.Mann/Frau", "Crew"},
    {"Schiedsr: ", "Jury: "},
    {"Stm-", ""},
    {"Känguruh-Start", "Kangaroo Start"},
    {"Finale", "Final"},
    {"Punkte", "Points"},
    {"Heimatort", "Home Town"},
    {"Auslaufen", "Check-Out"},
    {"Rückkehr", "Check-In"},
    {"Unterschrift Steuermann/frau", "Helmsman`s Signature"}, // 110
    {"Bahn:", "Course:"},
    {"Boote Check-Out / Check-In", "Boat Check-Out / Check-In"},
    {"Wettfahrt:", "Race:"},
    {"Gesegelt", "Sailed"},
    {"W´gutm./Strafe", "Redress/Penalty"},
    {"Berech.Rang", "Corrected.Pos."},
    {"Gesamtpunkte pro Boot und Team", "Team Results"},
    {"Team-Ergebnis:  ", "Team Results:  "},
}};

// Chooses both the table column and the slot of the two-element wind and course arrays: 0 for
// German, 1 for English. Any language other than English counts as German.
int slot(Language language)
{
    return language == Language::English ? 1 : 0;
}

} // namespace

// Until setUnits runs, rows 44 and 45 give the table's own texts; after that the table's entries
// for these rows are no longer read.
OutputLabels::OutputLabels(Language language)
    : m_language(language)
{
    m_wind[0] = QString::fromUtf8(kRows[kWindRow].german);
    m_wind[1] = QString::fromUtf8(kRows[kWindRow].english);
    m_course[0] = QString::fromUtf8(kRows[kCourseRow].german);
    m_course[1] = QString::fromUtf8(kRows[kCourseRow].english);
}

// setUnits rewrites both languages of each unit row, so a later setLanguage still shows the
// regatta's units.
OutputLabels OutputLabels::forRegatta(const QString& language, const QString& windUnit, const QString& courseUnit)
{
    OutputLabels labels(languageOf(language));
    labels.setUnits(windUnit, courseUnit);
    return labels;
}

// Only the trimmed word "Englisch" selects English. " Englisch " matches, but "englisch" or
// "English" give German because the comparison is case-sensitive.
Language OutputLabels::languageOf(const QString& text)
{
    return text.trimmed() == QLatin1String("Englisch") ? Language::English : Language::German;
}

// Uses the object's current language, which setLanguage may have changed since construction.
QString OutputLabels::label(int number) const
{
    return label(number, m_language);
}

// A number outside 0 to kCount - 1 returns an empty text instead of indexing the table. Rows 44
// and 45 come from the object's own arrays, so they reflect setUnits; every other row is converted
// from the table on each call.
QString OutputLabels::label(int number, Language language) const
{
    if (number < 0 || number >= kCount)
        return {};
    const int s = slot(language);
    if (number == kWindRow)
        return m_wind[s];
    if (number == kCourseRow)
        return m_course[s];
    const Row& row = kRows[static_cast<size_t>(number)];
    return QString::fromUtf8(s == 0 ? row.german : row.english);
}

// The trimmed wind unit "" or "3" gives "Kn", "2" gives "Bft", and any other text gives "m/s". The
// trimmed course unit "" or "2" gives sea or nautical miles, and anything else gives km. For
// example, setUnits(" 2 ", "1") yields "Windstärke (Bft)", "Wind force (Bft)", "Bahnlänge (km)"
// and "Course length (km)".
void OutputLabels::setUnits(const QString& windUnit, const QString& courseUnit)
{
    const QString wind = windUnit.trimmed();
    const char* unit = "m/s";
    if (wind.isEmpty() || wind == QLatin1String("3"))
        unit = "Kn";
    else if (wind == QLatin1String("2"))
        unit = "Bft";
    m_wind[0] = QStringLiteral("Windstärke (%1)").arg(QLatin1String(unit));
    m_wind[1] = QStringLiteral("Wind force (%1)").arg(QLatin1String(unit));
    const QString course = courseUnit.trimmed();
    const bool miles = course.isEmpty() || course == QLatin1String("2");
    m_course[0] = miles ? QStringLiteral("Bahnlänge (sm)") : QStringLiteral("Bahnlänge (km)");
    m_course[1] = miles ? QStringLiteral("Course length (nm)") : QStringLiteral("Course length (km)");
}

} // namespace output
