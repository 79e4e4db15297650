/*
 * Enters one race's results for one class from a semicolon-separated text file. The command-line
 * options are parsed first, then the file is read into lines. enterResults then drives an
 * ErgebnisseTab through the same class and race steps the window uses, with a LinePrompter that
 * answers dead-heat questions from the file itself. Every line is resolved to exactly one boat
 * before anything changes; only then are the named boats' earlier results erased, and each line is
 * written and posted in file order. The first refused line ends the run, and its reason goes to
 * say.
 */
#include "EnterCommand.h"

#include "entry/ErgebnisseTab.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "store/DataModule.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

namespace cli {

using store::RowId;

namespace {

// The messages of the checks reach the console; the question about a dead heat is answered by
// the file itself when two of its lines share a place or a time.
class LinePrompter : public platform::Prompter {
public:
    // Keeps a reference to the console prompter, so the console must outlive this object.
    explicit LinePrompter(platform::Prompter& console)
        : m_console(console)
    {}

    // A dead-heat question is answered Yes without reaching the console, but only while deadHeat
    // is set for the current line.
    platform::Answer ask(platform::MessageKind kind, const QString& text, platform::Buttons buttons) override
    {
        if (deadHeat && text.contains(QStringLiteral("Soll dies als Totes Rennen gewertet werden?")))
            return platform::Answer::Yes;
        // lastMessage records the latest error, the latest warning or a declined question, so that
        // a refused post can report the tab's own reason.
        if (kind == platform::MessageKind::Error || kind == platform::MessageKind::Warning)
            lastMessage = text;
        const platform::Answer answer = m_console.ask(kind, text, buttons);
        // A question that offers more than Ok and is answered with neither Yes nor Ok also counts
        // as a reason for refusal.
        if (buttons != platform::Buttons::Ok && answer != platform::Answer::Yes && answer != platform::Answer::Ok)
            lastMessage = text;
        return answer;
    }

    // Set by enterResults before each line: true when an earlier posted line has the same place or
    // the same time.
    bool deadHeat = false;
    // Cleared before each line, so it only ever holds messages raised while that line is posted.
    QString lastMessage;

private:
    platform::Prompter& m_console;
};

// One result line of the file, with columns trimmed, nat and code upper-cased and code mapped
// through currentCode; entry is the Segler row it resolves to, -1 until then.
struct Line {
    int number = 0; // in the file, from 1
    QString sailNumber;
    QString nat;
    QString rank;
    QString time;
    QString code;
    QString points;
    QString zfp;
    RowId entry = -1;
};

// Codes of older versions under their current names, as the CSV import takes them.
QString currentCode(const QString& code)
{
    if (code == QLatin1String("DPI"))
        return QStringLiteral("DPL");
    if (code == QLatin1String("RET"))
        return QStringLiteral("RAF");
    return code;
}

// Empty lines, and a heading line above the first result, carry no result.
bool isSkipped(const QStringList& lines, int i)
{
    const QString text = lines[i].trimmed();
    if (text.isEmpty())
        return true;
    // "Segel-Nr" counts as a heading only when all earlier lines are blank; for lines "",
    // "Segel-Nr;Nat", index 1 is skipped, but the same text after a result line is treated as a
    // result line.
    if (!text.startsWith(QStringLiteral("Segel-Nr"), Qt::CaseInsensitive))
        return false;
    for (int j = 0; j < i; ++j)
        if (!lines[j].trimmed().isEmpty())
            return false;
    return true;
}

// Returns the value only when the whole text converts to an int and lies in from..to inclusive;
// "16" against 1..15 gives nullopt.
std::optional<int> numberIn(const QString& text, int from, int to)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < from || n > to)
        return std::nullopt;
    return n;
}

} // namespace

// --class and --race each take the following argument in 1..15, and a repeated one overrides the
// earlier value. The first argument not starting with "--" is the file. A second file, an unknown
// option, or --class/--race given as the last argument all yield "Unbekannte Angabe".
std::optional<EnterOptions> parseEnterOptions(const QStringList& arguments, QString& error)
{
    EnterOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if ((a == QLatin1String("--class") || a == QLatin1String("--race")) && i + 1 < arguments.size()) {
            const auto n = numberIn(arguments[++i], 1, 15);
            if (!n) {
                error = a == QLatin1String("--class")
                            ? QStringLiteral("Ungültige Klassen-Nr. \"%1\": gültig sind 1 bis 15.").arg(arguments[i])
                            : QStringLiteral("Ungültige Wettfahrt-Nr. \"%1\": gültig sind 1 bis 15.").arg(arguments[i]);
                return std::nullopt;
            }
            (a == QLatin1String("--class") ? options.classNumber : options.race) = *n;
        } else if (!a.startsWith(QLatin1String("--")) && options.file.isEmpty()) {
            options.file = a;
        } else {
            error = QStringLiteral("Unbekannte Angabe \"%1\".").arg(a);
            return std::nullopt;
        }
    }
    // Zero means the option was never given, since every accepted value is at least 1.
    if (options.classNumber == 0 || options.race == 0 || options.file.isEmpty()) {
        error = QStringLiteral("enter braucht --class, --race und die Ergebnisdatei.");
        return std::nullopt;
    }
    return options;
}

bool readResultFile(const QString& path, QStringList& lines, QString& error)
{
    // Existence is checked first so that the message names the path; read errors from readLines
    // are shown with a note that nothing was entered.
    if (!QFileInfo::exists(path)) {
        error = QStringLiteral("Die Ergebnisdatei %1 wurde nicht gefunden.").arg(path);
        return false;
    }
    if (!platform::textfile::readLines(path, lines, &error)) {
        error = platform::Prompter::displayText(error) + QStringLiteral("\nEs wurde nichts eingetragen.");
        return false;
    }
    return true;
}

bool hasResultLine(const QStringList& lines, const std::function<void(const QString&)>& say)
{
    // Uses the same skip rule as enterResults, so a file holding only blanks and a leading heading
    // is reported once here.
    for (int i = 0; i < lines.size(); ++i)
        if (!isSkipped(lines, i))
            return true;
    say(QStringLiteral("Die Ergebnisdatei enthält keine Ergebniszeile: es wurde nichts eingetragen."));
    return false;
}

bool enterResults(store::DataModule& dm, platform::Prompter& prompter, const EnterOptions& options,
                  const QStringList& lines, const std::function<void(const QString&)>& say)
{
    if (!hasResultLine(lines, say))
        return false;
    // The file is one action, as a race typed in the window is one result after the other.
    const store::ActionScope action(
        &dm.journal(),
        QStringLiteral("Ergebnisse Klasse %1, Wf %2 eingetragen").arg(options.classNumber).arg(options.race));
    LinePrompter linePrompter(prompter);
    entry::ErgebnisseTab tab(dm, linePrompter);
    // The class number is typed and left as in the window; a mixed class, or one whose race field
    // stays disabled, is refused before a race is chosen.
    tab.EdEKlNrChange(QString::number(options.classNumber));
    tab.EdEKlNrExit();
    if (tab.isMixed() || !tab.raceEnabled()) {
        say(QStringLiteral("Die Klasse %1 kann keine Ergebnisse aufnehmen.").arg(options.classNumber));
        return false;
    }
    tab.EdEWfNrChange(QString::number(options.race));
    tab.EdEWfNrExit();
    if (!tab.isReady()) {
        say(QStringLiteral("Die Wettfahrt %1 der Klasse %2 kann nicht geöffnet werden.")
                .arg(options.race)
                .arg(options.classNumber));
        return false;
    }
    // Always returns false, so each check can end the run with return refuse(...).
    const auto refuse = [&say](int line, const QString& reason) {
        say(QStringLiteral("Zeile %1 abgelehnt: %2").arg(line).arg(platform::Prompter::displayText(reason)));
        return false;
    };

    // Read and resolve every line before anything changes.
    store::View& seg = dm.Seg();
    const store::Table& segler = dm.table(store::TableId::Segler);
    const store::TableDef& def = segler.def();
    const int snrField = def.fieldIndex(QStringLiteral("SNr"));
    const int natField = def.fieldIndex(QStringLiteral("Nat"));
    const int nameField = def.fieldIndex(QStringLiteral("StmName"));
    const int keyField = def.fieldIndex(QStringLiteral("SSNr"));
    const int classField = def.fieldIndex(QStringLiteral("PKl"));
    // Maximum stored width of a Segler field, looked up by name.
    const auto widthOf = [&def](const char* field) {
        return def.fields[static_cast<size_t>(def.fieldIndex(QString::fromLatin1(field)))].width;
    };
    std::vector<Line> parsed;
    std::set<RowId> named;
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = lines[i].trimmed();
        if (isSkipped(lines, i))
            continue;
        QStringList f = text.split(QLatin1Char(';'));
        // Missing trailing columns read as empty; the columns are sail number, nation, place,
        // time, code, points, ZFP, helm name and key.
        while (f.size() < 9)
            f << QString();
        Line line{i + 1,          f[0].trimmed(), f[1].trimmed().toUpper(),
                  f[2].trimmed(), f[3].trimmed(), currentCode(f[4].trimmed().toUpper()),
                  f[5].trimmed(), f[6].trimmed()};
        const QString helm = f[7].trimmed();
        const QString key = f[8].trimmed();
        if (line.sailNumber.isEmpty())
            return refuse(line.number, QStringLiteral("Die Segel-Nr. fehlt."));
        // A place is typed with up to three digits; a longer one is refused, never cut.
        if (!line.rank.isEmpty() &&
            std::all_of(line.rank.begin(), line.rank.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            // Leading zeros are dropped before the width check: "007" becomes "7" and "000"
            // becomes "0".
            while (line.rank.size() > 1 && line.rank.front() == u'0')
                line.rank.remove(0, 1);
            if (line.rank.size() > widthOf("GesegRg"))
                return refuse(line.number, QStringLiteral("Der eingegebene Rang  \"%1\"  ist zu groß! \rBitte nur "
                                                          "Ränge bis max.  999  eingeben! ")
                                               .arg(line.rank));
        }
        // Each value is checked against its field width, so an over-long value refuses the line
        // instead of being cut.
        const std::pair<const QString*, const char*> lengths[] = {
            {&line.rank, "GesegRg"}, {&line.time, "GestopZt"}, {&line.code, "DNF"}, {&line.points, "WiedGutPk"}};
        for (const auto& [value, field] : lengths)
            if (value->size() > widthOf(field))
                return refuse(line.number, QStringLiteral("Der Wert  \"%1\"  ist zu lang (höchstens %2 Zeichen) und "
                                                          "wird nicht gekürzt übernommen.")
                                               .arg(*value)
                                               .arg(widthOf(field)));
        std::vector<RowId> matches;
        // Searches only the rows of the Seg view. An empty criterion matches any row, and stored
        // values are trimmed and compared case-insensitively, so the sail number alone is enough
        // when it is unique.
        for (const RowId id : seg.rowIds()) {
            const store::Row& row = *segler.row(id);
            const auto same = [&row](int field, const QString& wanted) {
                return wanted.isEmpty() || row[field].toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
            };
            if (same(snrField, line.sailNumber) && same(natField, line.nat) && same(nameField, helm) &&
                same(keyField, key))
                matches.push_back(id);
        }
        if (matches.empty())
            return refuse(line.number,
                          QStringLiteral("Die Segel-Nr. %1%2 wurde in der Klasse %3 nicht gefunden.")
                              .arg(line.sailNumber,
                                   QString(line.nat.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(line.nat)) +
                                       (helm.isEmpty() ? QString() : QStringLiteral(", Steuermann %1").arg(helm)) +
                                       (key.isEmpty() ? QString() : QStringLiteral(", Schlüssel \"%1\"").arg(key)))
                              .arg(options.classNumber));
        // With several matches, the message lists each candidate's nation, number, name, class and
        // key so that the line can be narrowed down.
        if (matches.size() > 1) {
            QStringList candidates;
            for (const RowId id : matches) {
                const store::Row& row = *segler.row(id);
                candidates << QStringLiteral("%1 %2 %3 (Klasse %4, Schlüssel \"%5\")")
                                  .arg(row[natField].toString().trimmed(), row[snrField].toString().trimmed(),
                                       row[nameField].toString().trimmed(), row[classField].toString().trimmed(),
                                       row[keyField].toString());
            }
            return refuse(line.number, QStringLiteral("Die Segel-Nr. %1 passt auf mehrere Boote: %2.\rBitte Nation, "
                                                      "Steuermann-Name oder Schlüssel angeben "
                                                      "(Segel-Nr;Nat;Rang;Zeit;Code;Punkte;ZFP;Name;Schlüssel).")
                                           .arg(line.sailNumber, candidates.join(QStringLiteral("; "))));
        }
        // A boat named in two lines refuses the later line, so no boat is written twice.
        if (!named.insert(matches.front()).second)
            return refuse(line.number,
                          QStringLiteral("Das Boot %1 steht schon in einer früheren Zeile.").arg(line.sailNumber));
        if (!line.zfp.isEmpty() && !numberIn(line.zfp, 0, 5))
            return refuse(line.number, QStringLiteral("Die Anzahl ZFP \"%1\" ist ungültig (0 bis 5).").arg(line.zfp));
        line.entry = matches.front();
        parsed.push_back(line);
    }

    // The race's earlier results of the named boats go first.
    const QChar type = dm.classSettings()[options.classNumber].resultType;
    const bool byRank = type.isNull() || type == QLatin1Char('R');
    // The erasing starts only after every line has passed the first loop, so a refusal there
    // leaves the race untouched.
    for (const RowId id : named)
        tab.rules().eraseResult(id, type == QLatin1Char('S'));

    int placed = 0;
    std::set<QString> ranks;
    std::set<QString> times;
    for (Line& line : parsed) {
        // Under by-place scoring, a line with neither place nor code gets the next place; placed
        // counts the lines that carry a place, so lines "1", "", "" become 1, 2 and 3, while a
        // code-only line does not advance it.
        if (line.rank.isEmpty() && line.code.isEmpty() && byRank)
            line.rank = QString::number(placed + 1);
        if (!line.rank.isEmpty())
            ++placed;
        // A place or time already posted by an earlier line means this line is a dead heat, and
        // the tab's question about it is answered Yes.
        linePrompter.deadHeat = (!line.rank.isEmpty() && ranks.count(line.rank.trimmed())) ||
                                (!line.time.isEmpty() && times.count(line.time));
        linePrompter.lastMessage.clear();
        // Each boat's row is moved to and opened for editing before its fields are set.
        if (!seg.gotoRow(line.entry) || !seg.edit())
            return refuse(line.number, QStringLiteral("Das Boot kann nicht bearbeitet werden."));
        if (!line.code.isEmpty())
            seg.setValue(QStringLiteral("DNF"), line.code);
        if (!line.zfp.isEmpty())
            seg.setValue(QStringLiteral("ReserveS"), line.zfp.toInt());
        if (!line.points.isEmpty())
            seg.setValue(QStringLiteral("WiedGutPk"), line.points);
        if (!line.rank.isEmpty())
            seg.setValue(QStringLiteral("GesegRg"), line.rank);
        if (!line.time.isEmpty())
            seg.setValue(QStringLiteral("GestopZt"), line.time);
        // A refused post cancels the open edit and reports the tab's last message, or a general
        // one when the tab gave none.
        if (!seg.post()) {
            seg.cancel();
            return refuse(line.number, linePrompter.lastMessage.isEmpty() ? QStringLiteral("Das Ergebnis wurde nicht "
                                                                                           "angenommen.")
                                                                          : linePrompter.lastMessage);
        }
        // Places and times are recorded only after a successful post, so only accepted results can
        // cause a later dead heat.
        ranks.insert(line.rank.trimmed());
        times.insert(line.time);
    }
    // The tab is left only after every line has been posted.
    tab.leave();
    return true;
}

} // namespace cli
