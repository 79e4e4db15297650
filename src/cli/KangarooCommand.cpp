/*
 * Parses the arguments of the kangaroo command and writes the kangaroo start list from them.
 * parseKangarooOptions reads each flag with its value and then checks the call as a whole, so a
 * good result always has a duration above zero and exactly one output file. writeKangarooList
 * takes those options and builds the sheet for the regatta's kangaroo class. It refuses the sheet
 * when it has problems or no boats, renders it as PDF or text, and hands the bytes to a
 * ListProducer to write.
 */
#include "KangarooCommand.h"

#include "output/KangarooList.h"
#include "output/ListProducer.h"
#include "output/print/KangarooReport.h"
#include "output/report/PageRenderer.h"
#include "platform/ErrorReport.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"

#include <QFileInfo>
#include <QTextStream>

namespace cli {

std::optional<KangarooOptions> parseKangarooOptions(const QStringList& arguments, QString& error)
{
    KangarooOptions options;
    int outputs = 0;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Every option takes a value, so a flag in last place is refused. An unknown flag that has
        // a value after it consumes that value first and then fails below with the same text.
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe \"%1\".").arg(a);
            return std::nullopt;
        }
        const QString value = arguments[++i];
        if (a == QLatin1String("--duration")) {
            const QString text = value.trimmed();
            const auto seconds = scoring::kangarooDuration(text.toStdString());
            // This test runs before the result of kangarooDuration is used, so a minute value of
            // 60 to 99 in hh:mm form gets its own message. For example, "01:75" has '7' at index 3
            // and is refused as too many minutes, not with the general text.
            if (text.size() == 5 && text.at(2) == QLatin1Char(':') && text.at(3) >= QLatin1Char('6') &&
                text.at(3) <= QLatin1Char('9')) {
                error = QStringLiteral("Ungültige Eingabe!\nDer Minutenwert darf 59 nicht übersteigen!");
                return std::nullopt;
            }
            if (!seconds) {
                error = QStringLiteral("Ungültige Dauer \"%1\": bitte die geplante Dauer der Wettfahrt als hh:mm "
                                       "angeben (Stunden 00 bis 99, Minuten 00 bis 59).")
                            .arg(value);
                return std::nullopt;
            }
            if (*seconds == 0) {
                // Every boat would start at once, and all of them at the planned end.
                error = QStringLiteral("Eine geplante Dauer von 00:00 ergibt keine Startzeiten: bitte eine Dauer "
                                       "über 00:00 angeben.");
                return std::nullopt;
            }
            // Both the trimmed text and its seconds are passed on to kangarooSheet.
            options.duration = text;
            options.seconds = *seconds;
        } else if (a == QLatin1String("--race")) {
            bool ok = false;
            options.race = value.toInt(&ok);
            if (!ok || options.race < 1 || options.race > 15) {
                error = QStringLiteral("Ungültige Wettfahrt-Nr. \"%1\": gültig sind 1 bis 15.").arg(value);
                return std::nullopt;
            }
        } else if (a == QLatin1String("--pdf") || a == QLatin1String("--text")) {
            // A later --pdf or --text replaces the earlier one's file and kind, but each is
            // counted, so two outputs are refused after the loop.
            options.pdf = a == QLatin1String("--pdf");
            options.file = value;
            ++outputs;
        } else {
            error = QStringLiteral("Unbekannte oder unvollständige Angabe \"%1\".").arg(a);
            return std::nullopt;
        }
    }
    // Zero is refused inside the loop, so zero here can only mean --duration was never given.
    if (options.seconds == 0) {
        error = QStringLiteral("Bitte die geplante Dauer der Wettfahrt mit --duration hh:mm angeben.");
        return std::nullopt;
    }
    if (outputs != 1 || options.file.trimmed().isEmpty()) {
        error = QStringLiteral("Bitte genau eine Ausgabe angeben: --pdf DATEI oder --text DATEI.");
        return std::nullopt;
    }
    return options;
}

bool writeKangarooList(store::DataModule& dm, platform::Prompter& prompter, const KangarooOptions& options,
                       const output::PageSettings& page, QTextStream& out)
{
    // Without a kangaroo class nothing is computed, and the warning is the only report.
    const auto klass = output::kangarooClass(dm);
    if (!klass) {
        prompter.warning(output::noKangarooClassMessage());
        return false;
    }
    const output::KangarooSheet sheet =
        output::kangarooSheet(dm, *klass, options.race, options.duration, options.seconds);
    // Problems found in the computed list stop the call before any bytes are made, so no file is
    // written at all.
    if (const QString problems = output::kangarooProblems(sheet.list); !problems.isEmpty()) {
        prompter.warning(problems);
        prompter.error(QStringLiteral("Die Känguruh-Startliste wurde nicht geschrieben."));
        return false;
    }
    if (sheet.list.lines.empty()) {
        prompter.warning(QStringLiteral("Für die Känguruh-Klasse %1 - %2 ist kein Boot gemeldet.")
                             .arg(sheet.classNumber)
                             .arg(sheet.className));
        return false;
    }
    QByteArray bytes;
    if (options.pdf) {
        // The pages get the abbreviation from the page settings and the current time.
        bytes = output::report::PageRenderer::pdf(
            output::print::kangarooPages(sheet, page.abbreviation, QDateTime::currentDateTime()),
            QStringLiteral("Känguruh-Startliste"));
    } else {
        bytes = output::textFileBytes(output::kangarooTextList(sheet));
    }
    // The producer is built only to write the file, with a report made over the same prompter.
    platform::ErrorReport report(prompter);
    output::ListProducer producer(dm, prompter, report);
    // Empty bytes fail the call without a message of their own. The path is printed only after a
    // successful write, and it is made absolute so it does not depend on the working folder.
    if (bytes.isEmpty() ||
        !producer.writeFile(options.file, bytes, options.pdf ? output::FileKind::Pdf : output::FileKind::Text))
        return false;
    out << QFileInfo(options.file).absoluteFilePath() << '\n';
    return true;
}

} // namespace cli
