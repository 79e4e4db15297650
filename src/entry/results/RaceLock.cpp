/*
 * Decides how a race opens for result input by reading the status string of each chosen class,
 * which holds one character per race, with race 3 at index 2. A class with '2' there is fixed. A
 * fixed class with the championship final refuses at once with a message, whatever the other
 * classes hold. A fixed race opens in groups only when group mode is chosen, and then only after a
 * yes unless reopen is set; otherwise it opens normally.
 */
#include "RaceLock.h"

#include "platform/Prompter.h"
#include "store/DataModule.h"

namespace entry {

RaceLock raceLock(store::DataModule& dm, platform::Prompter& prompter, int race, bool groupChosen, bool reopen)
{
    const store::ClassSettings& classes = dm.classSettings();
    store::Table& klassen = dm.table(store::TableId::Klassen);
    const int statuses = klassen.def().fieldIndex(QStringLiteral("Gewert_Wf"));
    bool fixed = false;
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n) {
        if (!classes.isDefined(n) || !classes[n].chosenForResults)
            continue;
        const auto id = klassen.findKey({n});
        // A class without a Klassen row, or with a status string too short for the race, counts as
        // not fixed.
        if (!id || klassen.row(*id)->at(statuses).toString().mid(race - 1, 1) != QStringLiteral("2"))
            continue;
        if (classes[n].championshipFinal) {
            prompter.information(
                QStringLiteral("Die Wettfahrt  %1  gehört zu einer MO-F Wertungsklasse und ist fixiert!\r\rDie "
                               "Ergenisse dieser Wettfahrt können  n i c h t  mehr geändert werden.\rWenn eine "
                               "Änderung zwingend erforderlich ist, so muß auf die Sicherungskopie,\rdie nach "
                               "Abschluß der Qualifikationswettfahrten erstellt wurde, zurückgegriffen "
                               "werden.\rAuf der Basis der Sicherungskopie müssen die Parameter und Ergebnisse des "
                               "Finales\rerneut eingegeben werden und der Wertungslauf der Finalwettfahrt "
                               "durchgeführt werden.")
                    .arg(race));
            return RaceLock::Refused;
        }
        fixed = true;
    }
    if (!fixed || !groupChosen)
        return RaceLock::Open;
    if (!reopen &&
        prompter.confirm(
            QStringLiteral(
                "Die Wettfahrt  %1  wurde in einer anderen Gruppeneinteilung gesegelt!\rMöchten Sie trotzdem "
                "die Ergebnisse dieser Wettfahrt ändern? \r\rBeim Verlassen der Funktion \"Ergebnisse\" "
                "erfolgt dann eine automatische Wertung,\rdie die Ergebnisse neu berechnet!")
                .arg(race)) != platform::Answer::Yes)
        return RaceLock::Refused;
    return RaceLock::OpenInGroups;
}

} // namespace entry
