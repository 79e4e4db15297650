#include "ErgebnisseTab.h"

#include "platform/Prompter.h"
#include "scoring/core/TimeText.h"
#include "store/DataModule.h"

namespace entry {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;
using store::RowId;
using store::View;

namespace {

constexpr int kListedEnd = 2000;

QString rightAligned(const QString& text)
{
    return text.rightJustified(3, QLatin1Char(' '));
}

// "1" to "9" or "10" to "15" (no leading zero), else 0.
int numberOf(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > 15 || text != QString::number(n))
        return 0;
    return n;
}

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

} // namespace

ErgebnisseTab::ErgebnisseTab(store::DataModule& dm, platform::Prompter& prompter)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_rules(dm, prompter, m_session)
    , m_checks(dm, prompter, m_session, m_rules)
    , m_loader(dm, m_session, m_rules, m_checks)
    , m_finish(dm, prompter, m_session, m_rules, m_checks.moves())
    , m_multi(dm.classSettings())
{
    m_rules.setChecker(&m_checks);
    m_rules.setOnScroll([this] {
        refreshPanel();
        emit changed();
    });
    m_rules.setOnClosed([this] { closeResultEntry(); });
    m_grid = std::make_unique<ViewTableModel>(dm.Seg(), std::vector<ViewTableModel::Column>{});
    m_waiting = std::make_unique<ViewTableModel>(
        dm.SegZE(), std::vector<ViewTableModel::Column>{{QStringLiteral("Nat"), QStringLiteral("Nat"), {}},
                                                        {QStringLiteral("SNr"), QStringLiteral("Segel-Nr"), {}},
                                                        {QStringLiteral("YachtName"), QStringLiteral("Yachtname"), {}},
                                                        {QStringLiteral("PKl"), QStringLiteral("Kl"), {}},
                                                        {QStringLiteral("StmName"), QStringLiteral("Name"), {}},
                                                        {QStringLiteral("StmVName"), QStringLiteral("Vorname"), {}}});
    setUpColumns();
}

ErgebnisseTab::~ErgebnisseTab()
{
    m_rules.setChecker(nullptr);
}

// ---- tab switches ----

bool ErgebnisseTab::leave()
{
    View& seg = m_dm.Seg();
    if (seg.isActive() && !seg.postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        return false;
    }
    if (m_session.groupMode)
        m_loader.restoreGroupClasses();
    m_dm.marks().resultGridLoaded = false;
    emit changed();
    return true;
}

void ErgebnisseTab::enter()
{
    setUpColumns();
    if (m_session.race >= 1 && m_raceEnabled && m_dm.Seg().isActive())
        openRace(m_session.race, true);
    emit changed();
}

void ErgebnisseTab::groupOpened()
{
    closeResultEntry();
    setUpColumns();
}

void ErgebnisseTab::groupClosed()
{
    closeResultEntry();
}

void ErgebnisseTab::closeResultEntry()
{
    m_session = ResultSession{};
    m_dm.marks().resultGridLoaded = false;
    m_classText.clear();
    m_className.clear();
    m_raceText.clear();
    m_raceEnabled = false;
    m_searchText.clear();
    m_matches.clear();
    m_panel = Panel{};
    emit changed();
}

void ErgebnisseTab::rememberRace()
{
    m_remembered = {};
    if (m_session.ready)
        m_remembered = {m_classText, m_className, m_session.mixed, m_session.finishOrder, m_session.race};
}

void ErgebnisseTab::restoreRace()
{
    const Remembered r = m_remembered;
    m_remembered = {};
    if (r.race < 1 || !m_dm.Seg().isActive())
        return;
    m_classText = r.classText;
    m_className = r.className;
    m_session.mixed = r.mixed;
    m_session.finishOrder = r.finishOrder;
    m_raceEnabled = true;
    m_raceText = rightAligned(QString::number(r.race));
    bool group = false;
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        group = group || (m_loader.chosen(n) && m_dm.classSettings()[n].groupScoring);
    m_session.groupChosen = group;
    setUpColumns();
    openRace(r.race, true);
}

// ---- class and race ----

void ErgebnisseTab::EdEKlNrChange(const QString& text)
{
    if (text == m_classText)
        return;
    m_classText = text;
    m_classModified = true;
    // Changing the class closes the grid until a race is chosen again.
    if (m_session.ready) {
        m_dm.Seg().postIfEditing();
        if (m_session.groupMode)
            m_loader.restoreGroupClasses();
    }
    m_session.ready = false;
    m_dm.marks().resultGridLoaded = false;
    m_raceEnabled = false;
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::EdEKlNrExit()
{
    if (!m_classModified)
        return;
    m_classModified = false;
    const QString text = withoutBlanks(m_classText).toUpper();
    if (text == QStringLiteral("M")) {
        m_classText = QStringLiteral("  M");
        m_className = QStringLiteral(" >> Mehrere Klassen <<");
        m_session.mixed = true;
        m_multi.open(MultiClassDialog::Purpose::Results);
        emit changed();
        emit multiClassRequested();
        return;
    }
    const int n = numberOf(text);
    if (n == 0) {
        m_prompter.error(QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 "
                                        "bis 15! "));
        m_classText.clear();
        m_className.clear();
        emit changed();
        emit focusRequested(QStringLiteral("EdEKlNr"));
        return;
    }
    chooseSingleClass(n);
}

bool ErgebnisseTab::chooseSingleClass(int n)
{
    store::ClassSettings& classes = m_dm.classSettings();
    m_classText = rightAligned(QString::number(n));
    if (!classes.isDefined(n)) {
        m_prompter.error(QStringLiteral("Die Klassen-Nr. %1 existiert nicht!").arg(n));
        m_classText.clear();
        m_className.clear();
        emit changed();
        emit focusRequested(QStringLiteral("EdEKlNr"));
        return false;
    }
    if (classes[n].kind == QLatin1Char('S')) {
        m_prompter.error(QStringLiteral("Die ausgewählte Klasse ist eine Sekundär-Klasse (S) !\rErgebnisse können "
                                        "aber nur für Primär-Klassen (P) eingegeben werden."));
        m_classText.clear();
        m_className.clear();
        emit changed();
        emit focusRequested(QStringLiteral("EdEKlNr"));
        return false;
    }
    m_className = classes[n].name;
    m_session.mixed = false;
    for (int k = 1; k <= store::ClassSettings::kClasses; ++k)
        classes[k].chosenForResults = k == n;
    m_session.groupChosen = classes[n].groupScoring;
    m_raceEnabled = true;
    setUpColumns();
    emit changed();
    emit focusRequested(QStringLiteral("EdEWfNr"));
    return true;
}

void ErgebnisseTab::multiClassAccepted()
{
    m_multi.accept();
    m_session.groupChosen = m_multi.groupScoredChosen();
    bool any = false;
    for (int k = 1; k <= store::ClassSettings::kClasses; ++k)
        any = any || m_loader.chosen(k);
    m_raceEnabled = any;
    setUpColumns();
    emit changed();
    if (any)
        emit focusRequested(QStringLiteral("EdEWfNr"));
}

void ErgebnisseTab::EdEWfNrChange(const QString& text)
{
    if (text == m_raceText)
        return;
    m_raceText = text;
    m_raceModified = true;
}

void ErgebnisseTab::EdEWfNrExit()
{
    if (!m_raceModified && m_session.ready)
        return;
    m_raceModified = false;
    const QString text = withoutBlanks(m_raceText);
    if (text.isEmpty()) {
        emit focusRequested(QStringLiteral("EdEKlNr"));
        return;
    }
    const int race = numberOf(text);
    if (race == 0) {
        m_prompter.error(QStringLiteral("Eine ungültige Wettfahrt-Nr. wurde eingegeben! \rGültige Wettfahrt-Nrn. "
                                        "sind 1 bis 15 !"));
        m_raceText.clear();
        emit changed();
        emit focusRequested(QStringLiteral("EdEWfNr"));
        return;
    }
    m_raceText = rightAligned(QString::number(race));
    openRace(race, false);
}

bool ErgebnisseTab::checkLockedRace(int race, bool reopen)
{
    m_session.groupMode = false;
    store::Table& klassen = m_dm.table(store::TableId::Klassen);
    const int statuses = klassen.def().fieldIndex(QStringLiteral("Gewert_Wf"));
    bool fixed = false;
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n) {
        if (!m_loader.chosen(n))
            continue;
        const auto id = klassen.findKey({n});
        if (!id || klassen.row(*id)->at(statuses).toString().mid(race - 1, 1) != QStringLiteral("2"))
            continue;
        if (m_dm.classSettings()[n].championshipFinal) {
            m_prompter.information(
                QStringLiteral("Die Wettfahrt  %1  gehört zu einer MO-F Wertungsklasse und ist fixiert!\r\rDie "
                               "Ergenisse dieser Wettfahrt können  n i c h t  mehr geändert werden.\rWenn eine "
                               "Änderung zwingend erforderlich ist, so muß auf die Sicherungskopie,\rdie nach "
                               "Abschluß der Qualifikationswettfahrten erstellt wurde, zurückgegriffen "
                               "werden.\rAuf der Basis der Sicherungskopie müssen die Parameter und Ergebnisse des "
                               "Finales\rerneut eingegeben werden und der Wertungslauf der Finalwettfahrt "
                               "durchgeführt werden.")
                    .arg(race));
            return false;
        }
        fixed = true;
    }
    if (!fixed || !m_session.groupChosen)
        return true;
    if (!reopen &&
        m_prompter.confirm(
            QStringLiteral(
                "Die Wettfahrt  %1  wurde in einer anderen Gruppeneinteilung gesegelt!\rMöchten Sie trotzdem "
                "die Ergebnisse dieser Wettfahrt ändern? \r\rBeim Verlassen der Funktion \"Ergebnisse\" "
                "erfolgt dann eine automatische Wertung,\rdie die Ergebnisse neu berechnet!")
                .arg(race)) != Answer::Yes) {
        m_raceText.clear();
        return false;
    }
    m_session.groupMode = true;
    return true;
}

bool ErgebnisseTab::openRace(int race, bool reopen)
{
    View& seg = m_dm.Seg();
    if (!seg.isActive())
        return false;
    if (!seg.postIfEditing())
        return false;
    if (m_session.groupMode)
        m_loader.restoreGroupClasses();
    m_session.ready = false;
    m_dm.marks().resultGridLoaded = false;
    if (!checkLockedRace(race, reopen)) {
        m_session.race = 0;
        seg.disableControls();
        m_dm.filterEntriesByWorkMark(1, 1); // nothing listed
        seg.enableControls();
        seg.first();
        refreshPanel();
        emit changed();
        return false;
    }
    m_session.race = race;
    loadRace();
    if (m_session.groupMode && !reopen)
        m_prompter.information(QStringLiteral("Die Gruppeneinteilung entspricht jetzt wieder der, in der die Wettfahrt "
                                              " %1  gesegelt wurde.\r\rSie können nun die Ergebnisse dieser Wettfahrt "
                                              "ändern!")
                                   .arg(race));
    return true;
}

void ErgebnisseTab::loadRace()
{
    m_loader.load();
    m_loader.buildOrder(m_order, m_session.finishOrder);
    m_session.ready = true;
    m_dm.marks().resultGridLoaded = true;
    showGrid();
}

void ErgebnisseTab::showGrid()
{
    View& seg = m_dm.Seg();
    seg.disableControls();
    m_dm.filterEntriesByWorkMark(1, kListedEnd);
    seg.enableControls();
    m_grid->setDescending(m_descending && !m_session.finishOrder);
    if (m_session.finishOrder) {
        seg.last();
        m_finish.showWaiting();
    } else {
        seg.first();
    }
    setUpColumns();
    refreshPanel();
    emit changed();
    emit focusRequested(m_session.finishOrder ? QStringLiteral("EdESNr") : QStringLiteral("EdESNr"));
}

void ErgebnisseTab::startValuesChanged()
{
    // The dialog has stored the new start values and sailed times of the shown entries.
    View& seg = m_dm.Seg();
    if (!m_session.ready || !seg.isActive())
        return;
    seg.moveTo(std::max(0, seg.position()));
    refreshPanel();
    emit changed();
}

// ---- grid ----

void ErgebnisseTab::selectRow(int gridRow)
{
    const RowId id = m_grid->rowId(gridRow);
    if (id < 0)
        return;
    View& seg = m_dm.Seg();
    if (seg.currentId() == id)
        return;
    if (!seg.postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        emit changed();
        return;
    }
    m_foundBySearch = false;
    seg.gotoRow(id);
}

void ErgebnisseTab::sortByColumn(const QString& field)
{
    if (!m_session.ready || m_session.finishOrder || !m_dm.Seg().postIfEditing())
        return;
    const RaceLoader::Order wanted =
        field == QStringLiteral("SNr") ? RaceLoader::Order::SailNumber : RaceLoader::Order::Results;
    if (wanted == m_order)
        m_descending = !m_descending;
    else
        m_descending = false;
    m_order = wanted;
    m_loader.buildOrder(m_order, false);
    showGrid();
}

QChar ErgebnisseTab::typeOf(int classNumber) const
{
    if (!m_dm.classSettings().isDefined(classNumber))
        return QLatin1Char('R');
    const QChar t = m_dm.classSettings()[classNumber].resultType;
    return t.isNull() ? QLatin1Char('R') : t;
}

bool ErgebnisseTab::anyChosenType(QChar type) const
{
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        if (m_loader.chosen(n) && typeOf(n) == type)
            return true;
    return false;
}

void ErgebnisseTab::setUpColumns()
{
    const bool rank = anyChosenType(QLatin1Char('R'));
    const bool times =
        anyChosenType(QLatin1Char('Z')) || anyChosenType(QLatin1Char('U')) || anyChosenType(QLatin1Char('S'));
    const bool individual = anyChosenType(QLatin1Char('S'));
    const bool header = m_dm.Regatta().isActive() && m_dm.Regatta().hasCurrent();
    std::vector<ViewTableModel::Column> columns;
    if (header && m_dm.Regatta().boolean(QStringLiteral("Land")))
        columns.push_back({QStringLiteral("Nat"), QStringLiteral("Nat"), {}});
    columns.push_back({QStringLiteral("SNr"), QStringLiteral("Segel-Nr"), {}});
    if (header && m_dm.Regatta().boolean(QStringLiteral("YachtNa_SNr")))
        columns.push_back({QStringLiteral("YachtName"), QStringLiteral("Yachtname"), {}});
    else if (header && m_dm.Regatta().boolean(QStringLiteral("ResB5")))
        columns.push_back({QStringLiteral("Sonstiges"), QStringLiteral("Rumpf-Nr"), {}});
    columns.push_back({QStringLiteral("StmName"), QStringLiteral("Name"), {}});
    if (m_session.mixed)
        columns.push_back({QStringLiteral("PKl"), QStringLiteral("Kl"), {}});
    if (rank || (!times && !individual))
        columns.push_back({QStringLiteral("GesegRg"), QStringLiteral("Rang"), {}});
    if (times)
        columns.push_back({QStringLiteral("GestopZt"), QStringLiteral("Ziel-Zeit"), {}});
    if (individual)
        columns.push_back({QStringLiteral("StartZt"), QStringLiteral("Startzeit"), {}});
    if (times)
        columns.push_back({QStringLiteral("GesegZt"), QStringLiteral("Geseg-Zeit"), {}});
    columns.push_back({QStringLiteral("DNF"), QStringLiteral("DNF.."), {}});
    columns.push_back({QStringLiteral("WiedGutPk"), QStringLiteral("W´GutPkt"), {}});
    columns.push_back({QStringLiteral("ReserveS"), QStringLiteral("ZFP"),
                       [](const QVariant& v) { return v.toInt() > 0 ? QString::number(v.toInt()) : QString(); }});
    if (columns.size() != m_grid->columns().size())
        m_grid->setColumns(columns);
    else {
        bool same = true;
        for (size_t i = 0; i < columns.size() && same; ++i)
            same = columns[i].field == m_grid->columns()[i].field && columns[i].caption == m_grid->columns()[i].caption;
        if (!same)
            m_grid->setColumns(columns);
    }
}

// ---- panel ----

void ErgebnisseTab::refreshPanel()
{
    View& seg = m_dm.Seg();
    Panel p;
    const bool rank = anyChosenType(QLatin1Char('R'));
    const bool times = anyChosenType(QLatin1Char('Z')) || anyChosenType(QLatin1Char('U'));
    const bool individual = anyChosenType(QLatin1Char('S'));
    p.rankVisible = rank || (!times && !individual);
    p.finishVisible = times || individual;
    p.startVisible = times;
    p.indStartVisible = individual;
    p.startCaption = anyChosenType(QLatin1Char('Z')) && !anyChosenType(QLatin1Char('U')) ? QStringLiteral("Zeitversatz")
                                                                                         : QStringLiteral("Startzeit");
    p.enabled = m_session.ready && seg.isActive() && seg.hasCurrent();
    if (p.enabled) {
        p.rank = seg.text(QStringLiteral("GesegRg"));
        p.code = seg.text(QStringLiteral("DNF"));
        p.points = seg.text(QStringLiteral("WiedGutPk"));
        p.zfp = seg.integer(QStringLiteral("ReserveS"));
        p.finish = seg.text(QStringLiteral("GestopZt"));
        p.start = seg.text(QStringLiteral("StartZt"));
        p.sailed = seg.text(QStringLiteral("GesegZt"));
        p.sailNumber = seg.text(QStringLiteral("SNr"));
        p.helmsman = seg.text(QStringLiteral("StmName"));
        const int cls = seg.text(QStringLiteral("PKl")).toInt();
        const QChar type = typeOf(cls);
        if (type == QLatin1Char('Z') || type == QLatin1Char('U')) {
            p.startCaption = type == QLatin1Char('Z') ? QStringLiteral("Zeitversatz") : QStringLiteral("Startzeit");
            if (scoring::isEmptyTimeText(p.start.toStdString()))
                p.start = m_checks.classStart(cls, false);
        } else if (type == QLatin1Char('S')) {
            p.indStartEditable = true;
            p.indStart = p.start;
            p.start.clear();
        } else {
            p.start.clear();
        }
        const QString code = p.code.trimmed().toUpper();
        p.pointsEnabled = ResultChecks::isPointsCode(code);
        p.pointsCaption = code == QStringLiteral("SCP") || code == QStringLiteral("DPL") ? QStringLiteral("Straf-Pkt")
                                                                                         : QStringLiteral("W´&GutPkt");
        p.zfpVisible = code == QStringLiteral("ZFP");
    }
    m_panel = p;
}

void ErgebnisseTab::setField(const QString& field, const QVariant& value)
{
    View& seg = m_dm.Seg();
    if (!m_session.ready || !seg.isActive() || !seg.hasCurrent())
        return;
    if (seg.value(field) == value ||
        (seg.text(field).isEmpty() && value.toString().isEmpty() && value.typeId() == QMetaType::QString))
        return;
    if (!seg.isEditing() && !seg.edit())
        return;
    seg.setValue(field, value);
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::EdERangChange(const QString& text)
{
    setField(QStringLiteral("GesegRg"), text);
}

void ErgebnisseTab::EdEDNFChange(const QString& text)
{
    setField(QStringLiteral("DNF"), text.toUpper());
}

void ErgebnisseTab::EdEDNFExit()
{
    View& seg = m_dm.Seg();
    if (!seg.isEditing() || !seg.isModified(QStringLiteral("DNF")))
        return;
    if (!m_checks.checkCode(seg)) {
        m_checks.moves().clear();
        emit focusRequested(QStringLiteral("EdEDNF"));
    }
    m_checks.moves().clear();
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::EdEWiedGutChange(const QString& text)
{
    setField(QStringLiteral("WiedGutPk"), text);
}

void ErgebnisseTab::SpinEdEAnzZFPChange(int count)
{
    setField(QStringLiteral("ReserveS"), std::clamp(count, 0, 5));
}

void ErgebnisseTab::EdEGestZtChange(const QString& text)
{
    setField(QStringLiteral("GestopZt"), text);
}

void ErgebnisseTab::EdEIndStartZtChange(const QString& text)
{
    setField(QStringLiteral("StartZt"), text);
}

bool ErgebnisseTab::postResult()
{
    View& seg = m_dm.Seg();
    if (!seg.isActive() || !seg.isEditing())
        return true;
    const bool stored = seg.post();
    refreshPanel();
    emit changed();
    if (!stored) {
        emit focusRequested(m_checks.failedControl());
        return false;
    }
    focusAfterStore();
    return true;
}

void ErgebnisseTab::focusAfterStore()
{
    if (m_foundBySearch || m_session.finishOrder) {
        m_foundBySearch = false;
        emit focusRequested(QStringLiteral("EdESNr"));
    } else if (m_panel.finishVisible) {
        emit focusRequested(QStringLiteral("EdEGestZt"));
    } else {
        emit focusRequested(QStringLiteral("EdERang"));
    }
}

void ErgebnisseTab::cancelResult()
{
    m_dm.Seg().cancel();
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::chooseCode(int index)
{
    if (index < 0 || index >= codePickList().size())
        return;
    setField(QStringLiteral("DNF"), codePickList().at(index).left(3));
    EdEDNFExit();
}

// ---- search ----

void ErgebnisseTab::EdESNrChange(const QString& text)
{
    m_searchText = text;
}

bool ErgebnisseTab::searchSailNumber()
{
    const QString wanted = m_searchText.trimmed();
    m_matches.clear();
    if (wanted.isEmpty() || !m_session.ready)
        return false;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        return false;
    }
    std::vector<RowId> ids;
    if (m_session.finishOrder) {
        const FinishOrder::Search found = m_finish.recordSailNumber(wanted, ids);
        if (found == FinishOrder::Search::Several) {
            for (const RowId id : ids)
                m_matches.push_back({id, QString()});
        } else {
            if (found != FinishOrder::Search::Recorded)
                emit beep();
            m_searchText.clear();
            if (found == FinishOrder::Search::Recorded) {
                seg.last();
                m_finish.showWaiting();
                emit focusRequested(m_panel.finishVisible ? QStringLiteral("EdEGestZt") : QStringLiteral("EdESNr"));
            }
            refreshPanel();
            emit changed();
            return found == FinishOrder::Search::Recorded;
        }
    } else {
        const store::Table& segler = m_dm.table(store::TableId::Segler);
        const int snr = segler.def().fieldIndex(QStringLiteral("SNr"));
        for (const RowId id : seg.rowIds())
            if (segler.row(id)->at(snr).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                m_matches.push_back({id, QString()});
        if (m_matches.empty()) {
            emit beep();
            m_prompter.error(QStringLiteral("Diese Segel-Nr. wurde in der ausgewählten Klasse  n i c h t  gefunden!"));
            m_searchText.clear();
            emit changed();
            return false;
        }
        if (m_matches.size() == 1) {
            const RowId id = m_matches.front().id;
            m_matches.clear();
            m_searchText.clear();
            m_foundBySearch = true;
            seg.gotoRow(id);
            refreshPanel();
            emit changed();
            return true;
        }
    }
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::TableDef& d = segler.def();
    for (Match& m : m_matches) {
        const store::Row& row = *segler.row(m.id);
        const int cls = row[d.fieldIndex(QStringLiteral("PKl"))].toString().toInt();
        m.text = row[d.fieldIndex(QStringLiteral("Nat"))].toString() + QLatin1Char('\t') +
                 row[d.fieldIndex(QStringLiteral("SNr"))].toString() + QLatin1Char('\t') + QString::number(cls);
        if (m_session.mixed && m_dm.classSettings().isDefined(cls))
            m.text += QLatin1Char('\t') + m_dm.classSettings()[cls].name;
    }
    emit searchPickListRequested();
    return true;
}

void ErgebnisseTab::chooseSearchMatch(int index)
{
    if (index < 0 || index >= static_cast<int>(m_matches.size()))
        return;
    const RowId id = m_matches[static_cast<size_t>(index)].id;
    m_matches.clear();
    m_searchText.clear();
    View& seg = m_dm.Seg();
    if (m_session.finishOrder) {
        if (m_finish.record(id)) {
            seg.last();
            m_finish.showWaiting();
        }
    } else {
        m_foundBySearch = true;
        seg.gotoRow(id);
    }
    refreshPanel();
    emit changed();
}

// ---- commands ----

const QStringList& ErgebnisseTab::commandNames()
{
    static const QStringList names = {QStringLiteral("ActErgListe"), QStringLiteral("ActErgZE"),
                                      QStringLiteral("ActErgLeDelete"), QStringLiteral("ActErgAllDelete"),
                                      QStringLiteral("ActErgZtVersatz")};
    return names;
}

bool ErgebnisseTab::commandEnabled(const QString& name) const
{
    const bool shown = m_session.ready && m_dm.Seg().isActive() && !m_dm.Seg().isEmpty();
    if (name == QStringLiteral("ActErgListe") || name == QStringLiteral("ActErgZE"))
        return m_dm.Seg().isActive();
    if (name == QStringLiteral("ActErgLeDelete"))
        return m_session.finishOrder && shown;
    if (name == QStringLiteral("ActErgAllDelete"))
        return shown;
    if (name == QStringLiteral("ActErgZtVersatz"))
        return m_session.ready && static_cast<bool>(m_startTimeDialog);
    return false;
}

void ErgebnisseTab::runCommand(const QString& name)
{
    if (!commandEnabled(name))
        return;
    if (name == QStringLiteral("ActErgListe"))
        ActErgListeExecute();
    else if (name == QStringLiteral("ActErgZE"))
        ActErgZEExecute();
    else if (name == QStringLiteral("ActErgLeDelete"))
        ActErgLeDeleteExecute();
    else if (name == QStringLiteral("ActErgAllDelete"))
        ActErgAllDeleteExecute();
    else if (name == QStringLiteral("ActErgZtVersatz") && m_startTimeDialog) {
        if (m_dm.Seg().postIfEditing())
            m_startTimeDialog(m_session.race);
    }
}

void ErgebnisseTab::fillCode(const QString& code)
{
    if (!m_session.ready || m_session.finishOrder)
        return;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        return;
    }
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const store::TableDef& d = segler.def();
    const int rank = d.fieldIndex(QStringLiteral("GesegRg"));
    const int finish = d.fieldIndex(QStringLiteral("GestopZt"));
    const int codeField = d.fieldIndex(QStringLiteral("DNF"));
    std::vector<RowId> open;
    for (const RowId id : seg.rowIds()) {
        const store::Row& row = *segler.row(id);
        if (row[rank].toString().trimmed().isEmpty() &&
            scoring::isEmptyTimeText(row[finish].toString().toStdString()) &&
            row[codeField].toString().trimmed().isEmpty())
            open.push_back(id);
    }
    View& dr = m_dm.SegDr();
    {
        View::Keeper keep(dr);
        dr.setFiltered(false);
        store::Transaction tx({&m_dm.table(store::TableId::Segler), &m_dm.table(store::TableId::Ergeb)});
        for (const RowId id : open) {
            if (!dr.gotoRow(id) || !dr.edit())
                continue;
            dr.setValue(QStringLiteral("DNF"), code);
            m_rules.setMark(ResultRules::Mark::SegDr);
            dr.post();
        }
        tx.commit();
    }
    seg.moveTo(seg.position());
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::ActErgAllDeleteExecute()
{
    if (!m_session.ready)
        return;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        return;
    }
    if (m_prompter.ask(MessageKind::Warning,
                       QStringLiteral("Wollen Sie die Ergebnisse dieser Wettfahrt \rder hier angezeigten Klasse(n) "
                                      "wirklich löschen?"),
                       Buttons::YesNo) != Answer::Yes)
        return;
    const store::Table& segler = m_dm.table(store::TableId::Segler);
    const int pkl = segler.def().fieldIndex(QStringLiteral("PKl"));
    const std::vector<RowId> shown = seg.rowIds();
    {
        store::Transaction tx({&m_dm.table(store::TableId::Segler), &m_dm.table(store::TableId::Ergeb)});
        for (const RowId id : shown)
            m_rules.eraseResult(id, typeOf(segler.row(id)->at(pkl).toString().toInt()) == QLatin1Char('S'));
        tx.commit();
    }
    store::Table& klassen = m_dm.table(store::TableId::Klassen);
    const int statuses = klassen.def().fieldIndex(QStringLiteral("Gewert_Wf"));
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n) {
        if (!m_loader.chosen(n))
            continue;
        const auto id = klassen.findKey({n});
        if (!id)
            continue;
        store::Row row = *klassen.row(*id);
        QString text = row[statuses].toString().leftJustified(15, QLatin1Char('0'));
        text[m_session.race - 1] = QLatin1Char('0');
        row[statuses] = text;
        klassen.update(*id, row);
    }
    m_dm.markModified();
    if (m_session.finishOrder)
        m_loader.buildOrder(m_order, true);
    showGrid();
}

void ErgebnisseTab::ActErgLeDeleteExecute()
{
    if (!m_session.ready || !m_session.finishOrder)
        return;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        return;
    }
    if (!m_finish.deleteLast())
        return;
    seg.last();
    m_finish.showWaiting();
    refreshPanel();
    emit changed();
}

void ErgebnisseTab::ActErgZEExecute()
{
    if (m_session.finishOrder)
        return;
    if (m_dm.Seg().isActive() && !m_dm.Seg().postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        return;
    }
    m_session.finishOrder = true;
    if (m_session.ready) {
        m_loader.buildOrder(m_order, true);
        showGrid();
    }
    emit changed();
}

void ErgebnisseTab::ActErgListeExecute()
{
    if (!m_session.finishOrder)
        return;
    if (m_dm.Seg().isActive() && !m_dm.Seg().postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        return;
    }
    m_session.finishOrder = false;
    if (m_session.ready)
        loadRace();
    emit changed();
}

void ErgebnisseTab::finishOrderClick(int waitingRow)
{
    const RowId id = m_waiting->rowId(waitingRow);
    if (id < 0 || !m_session.finishOrder || !m_session.ready)
        return;
    View& seg = m_dm.Seg();
    if (!seg.postIfEditing()) {
        emit focusRequested(m_checks.failedControl());
        return;
    }
    if (!m_finish.record(id))
        return;
    seg.last();
    m_finish.showWaiting();
    refreshPanel();
    emit changed();
    emit focusRequested(m_panel.finishVisible ? QStringLiteral("EdEGestZt") : QStringLiteral("EdESNr"));
}

} // namespace entry
