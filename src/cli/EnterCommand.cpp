#include "EnterCommand.h"

#include "entry/ErgebnisseTab.h"
#include "platform/Cp1252.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"

#include <QFile>
#include <QStringDecoder>
#include <set>

namespace cli {

using store::RowId;

namespace {

// The messages of the checks reach the console; the question about a dead heat is answered by
// the file itself when two of its lines share a place or a time.
class LinePrompter : public platform::Prompter {
public:
    explicit LinePrompter(platform::Prompter& console)
        : m_console(console)
    {}

    platform::Answer ask(platform::MessageKind kind, const QString& text, platform::Buttons buttons) override
    {
        if (deadHeat && text.contains(QStringLiteral("Soll dies als Totes Rennen gewertet werden?")))
            return platform::Answer::Yes;
        if (kind == platform::MessageKind::Error || kind == platform::MessageKind::Warning)
            lastMessage = text;
        const platform::Answer answer = m_console.ask(kind, text, buttons);
        if (buttons != platform::Buttons::Ok && answer != platform::Answer::Yes && answer != platform::Answer::Ok)
            lastMessage = text;
        return answer;
    }

    bool deadHeat = false;
    QString lastMessage;

private:
    platform::Prompter& m_console;
};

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

std::optional<int> numberIn(const QString& text, int from, int to)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < from || n > to)
        return std::nullopt;
    return n;
}

} // namespace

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
    if (options.classNumber == 0 || options.race == 0 || options.file.isEmpty()) {
        error = QStringLiteral("enter braucht --class, --race und die Ergebnisdatei.");
        return std::nullopt;
    }
    return options;
}

bool readResultFile(const QString& path, QStringList& lines, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(path);
        return false;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = platform::cp1252::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = text.split(QLatin1Char('\n'));
    return true;
}

bool enterResults(store::DataModule& dm, platform::Prompter& prompter, const EnterOptions& options,
                  const QStringList& lines, const std::function<void(const QString&)>& say)
{
    LinePrompter linePrompter(prompter);
    entry::ErgebnisseTab tab(dm, linePrompter);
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
    const auto refuse = [&say](int line, const QString& reason) {
        say(QStringLiteral("Zeile %1 abgelehnt: %2").arg(line).arg(platform::Prompter::displayText(reason)));
        return false;
    };

    // Read and resolve every line before anything changes.
    store::View& seg = dm.Seg();
    const store::Table& segler = dm.table(store::TableId::Segler);
    const int snrField = segler.def().fieldIndex(QStringLiteral("SNr"));
    const int natField = segler.def().fieldIndex(QStringLiteral("Nat"));
    std::vector<Line> parsed;
    std::set<RowId> named;
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = lines[i].trimmed();
        if (text.isEmpty() || (i == 0 && text.startsWith(QStringLiteral("Segel-Nr"), Qt::CaseInsensitive)))
            continue;
        QStringList f = text.split(QLatin1Char(';'));
        while (f.size() < 7)
            f << QString();
        Line line{i + 1,          f[0].trimmed(), f[1].trimmed().toUpper(),
                  f[2].trimmed(), f[3].trimmed(), currentCode(f[4].trimmed().toUpper()),
                  f[5].trimmed(), f[6].trimmed()};
        if (line.sailNumber.isEmpty())
            return refuse(line.number, QStringLiteral("Die Segel-Nr. fehlt."));
        std::vector<RowId> matches;
        for (const RowId id : seg.rowIds()) {
            const store::Row& row = *segler.row(id);
            if (row[snrField].toString().trimmed().compare(line.sailNumber, Qt::CaseInsensitive) == 0 &&
                (line.nat.isEmpty() || row[natField].toString().trimmed().compare(line.nat, Qt::CaseInsensitive) == 0))
                matches.push_back(id);
        }
        if (matches.empty())
            return refuse(line.number, QStringLiteral("Die Segel-Nr. %1 wurde in der Klasse %2 nicht gefunden.")
                                           .arg(line.sailNumber)
                                           .arg(options.classNumber));
        if (matches.size() > 1)
            return refuse(
                line.number,
                QStringLiteral("Die Segel-Nr. %1 gibt es mehrfach; bitte die Nation angeben.").arg(line.sailNumber));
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
    for (const RowId id : named)
        tab.rules().eraseResult(id, type == QLatin1Char('S'));

    int placed = 0;
    std::set<QString> ranks;
    std::set<QString> times;
    for (Line& line : parsed) {
        if (line.rank.isEmpty() && line.code.isEmpty() && byRank)
            line.rank = QString::number(placed + 1);
        if (!line.rank.isEmpty())
            ++placed;
        linePrompter.deadHeat = (!line.rank.isEmpty() && ranks.count(line.rank.trimmed())) ||
                                (!line.time.isEmpty() && times.count(line.time));
        linePrompter.lastMessage.clear();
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
        if (!seg.post()) {
            seg.cancel();
            return refuse(line.number, linePrompter.lastMessage.isEmpty() ? QStringLiteral("Das Ergebnis wurde nicht "
                                                                                           "angenommen.")
                                                                          : linePrompter.lastMessage);
        }
        ranks.insert(line.rank.trimmed());
        times.insert(line.time);
    }
    tab.leave();
    return true;
}

} // namespace cli
