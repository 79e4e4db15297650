/*
 * Builds the "Känguruh-Start" dialog as a passive view over KangarooDialog. The constructor
 * creates the fields, the start-time list and the buttons, lays them out and connects each edit to
 * a presenter call. The presenter's changed signal drives refresh, which copies every exposed
 * value back into the widgets. While refresh runs, m_filling is set, so the change handlers do not
 * echo the presenter's own values back to it. The duration field is checked through EdUWfDauerExit
 * on focus loss, on Enter (via the event filter installed on it) and before each Start click.
 */
#include "output/ui/KangarooWindow.h"

#include "output/KangarooDialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace output::ui {

namespace {

// Sets the object name and, when a hint is given, the tooltip, then returns the same pointer so
// that creating and naming fit in one expression. A null hint leaves the tooltip unset.
template <class W> W* named(W* widget, const char* name, const char* hint = nullptr)
{
    widget->setObjectName(QLatin1String(name));
    if (hint)
        widget->setToolTip(QString::fromUtf8(hint));
    return widget;
}

} // namespace

KangarooWindow::KangarooWindow(KangarooDialog& dialog, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_d(dialog)
{
    setObjectName(QStringLiteral("TKaenguruh"));
    setWindowTitle(QStringLiteral("Känguruh-Start"));
    m_EdUKlNr = named(new QLineEdit, "EdUKlNr",
                      "Die Klassen-Nr. der Känguruh-Klasse wird automatisch ermittelt. Dies Feld ist für Eingaben "
                      "gesperrt.");
    m_EdUKlName =
        named(new QLineEdit, "EdUKlName", "Der Klassen-Name der Känguruh-Klasse. Dies Feld ist für Eingaben gesperrt.");
    // Both fields are read-only and take no focus, so Tab skips them and only the presenter fills
    // them.
    for (QLineEdit* e : {m_EdUKlNr, m_EdUKlName}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_EdUKlNr->setMaximumWidth(40);
    m_EdUWfDauer =
        named(new QLineEdit, "EdUWfDauer", "Die geplante Dauer der Wettfahrt in Stunden und Minuten (hh:mm) eingeben.");
    // The mask requires two digits, a colon and two digits, and shows blanks as underscores. While
    // the entry is incomplete, text() and displayText() can differ, which is why refresh compares
    // against both.
    m_EdUWfDauer->setInputMask(QStringLiteral("00:00;_"));
    m_EdUWfDauer->setMaximumWidth(70);
    // Routes this field's events through eventFilter for the focus-out check and the Enter
    // handling.
    m_EdUWfDauer->installEventFilter(this);
    m_SpinUWfNr = named(new QSpinBox, "SpinUWfNr",
                        "Die Wettfahrt eingeben, für die die Känguruh-Startzeiten berechnet werden sollen.");
    m_SpinUWfNr->setRange(1, 15);
    m_LaUNullboot = named(new QLabel(QStringLiteral("Das Boot mit dem höchsten Yardstick startet zuerst. \n"
                                                    "Dies ist das sogenannte Nullboot.")),
                          "LaUNullboot");
    m_lbKaenguruh =
        named(new QTreeWidget, "lbKaenguruh", "Hier werden für jedes Boot berechneten Startzeiten angezeigt.");
    m_lbKaenguruh->setRootIsDecorated(false);
    m_lbKaenguruh->setHeaderLabels(kangarooCaptions());
    m_lbKaenguruh->setMinimumHeight(260);
    // Sets the widths of the list's first six columns.
    const int widths[] = {60, 80, 90, 120, 150, 160};
    for (int i = 0; i < 6; ++i)
        m_lbKaenguruh->setColumnWidth(i, widths[i]);
    m_BtnStart = named(new QPushButton(QStringLiteral("&Startliste")), "BtnStart",
                       "Startet die Berechnung der Känguruh-Startzeiten.");
    m_BtnVorschau = named(new QPushButton(QStringLiteral("&Vorschau")), "BtnVorschau",
                          "Druckvorschau der Liste mit den Känguruh-Startzeiten.");
    m_BtnDruck =
        named(new QPushButton(QStringLiteral("&Drucken")), "BtnDruck", "Liste mit Känguruh-Startzeiten wird gedruckt.");
    m_SpinUKopie = named(new QSpinBox, "SpinUKopie");
    m_SpinUKopie->setRange(1, 99);
    m_BtnCancel = named(new QPushButton(QStringLiteral("S&chließen")), "BtnCancel",
                        "Die Känguruh-Startfunktion wird beendet bzw. abgebrochen.");
    // As the default button, Start fires on Enter anywhere in the dialog except the duration
    // field, whose Enter is consumed by eventFilter.
    m_BtnStart->setDefault(true);

    auto* fields = new QGridLayout;
    // Each caption is a label with a buddy, so the '&' in its text focuses that field. For
    // example, "W&f-Nr" lets Alt+F jump to the race spin box.
    const auto caption = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    fields->addWidget(caption(QStringLiteral("KlNr"), m_EdUKlNr), 0, 0);
    fields->addWidget(m_EdUKlNr, 1, 0);
    fields->addWidget(caption(QStringLiteral("Klassen-Name"), m_EdUKlName), 0, 1);
    fields->addWidget(m_EdUKlName, 1, 1);
    fields->addWidget(caption(QStringLiteral("Geplante &WF-Dauer"), m_EdUWfDauer), 0, 2);
    fields->addWidget(m_EdUWfDauer, 1, 2);
    fields->addWidget(caption(QStringLiteral("W&f-Nr"), m_SpinUWfNr), 0, 3);
    fields->addWidget(m_SpinUWfNr, 1, 3);
    // Only the class-name column stretches, so it takes all the spare width.
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_BtnStart);
    buttons->addWidget(m_BtnVorschau);
    buttons->addWidget(m_BtnDruck);
    buttons->addWidget(caption(QStringLiteral("&Anzahl Drucklisten"), m_SpinUKopie));
    buttons->addWidget(m_SpinUKopie);
    buttons->addStretch();
    buttons->addWidget(m_BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_LaUNullboot);
    layout->addWidget(m_lbKaenguruh, 1);
    layout->addLayout(buttons);
    setFixedWidth(720);

    // textEdited fires only for user typing. The m_filling guard still keeps presenter calls out
    // of a running refresh.
    connect(m_EdUWfDauer, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling)
            m_d.EdUWfDauerChange(text);
    });
    // setValue in refresh emits valueChanged, and this guard stops that value from being sent back
    // to the presenter.
    connect(m_SpinUWfNr, &QSpinBox::valueChanged, this, [this](int race) {
        if (!m_filling)
            m_d.SpinUWfNrChange(race);
    });
    connect(m_SpinUKopie, &QSpinBox::valueChanged, this, [this](int copies) {
        if (!m_filling)
            m_d.setCopies(copies);
    });
    connect(m_BtnStart, &QPushButton::clicked, this, [this] {
        // Enter in the duration field starts without leaving it: the duration is checked first.
        m_d.EdUWfDauerExit();
        m_d.BtnStartClick();
    });
    connect(m_BtnVorschau, &QPushButton::clicked, this, [this] { m_d.BtnVorschauClick(); });
    connect(m_BtnDruck, &QPushButton::clicked, this, [this] { m_d.BtnDruckClick(); });
    connect(m_BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every presenter change rebuilds the whole view through refresh.
    connect(&m_d, &KangarooDialog::changed, this, &KangarooWindow::refresh);
    connect(&m_d, &KangarooDialog::focusDuration, this, [this] {
        // After the message box has closed, so that the focus stays where it is put.
        QTimer::singleShot(0, this, [this] {
            m_EdUWfDauer->setFocus();
            m_EdUWfDauer->selectAll();
        });
    });
    // The widgets are filled once before the dialog is shown, and the duration field gets the
    // initial focus.
    refresh();
    m_EdUWfDauer->setFocus();
}

bool KangarooWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus loss triggers the presenter's check, but the event is not consumed, so the base class
    // still handles it.
    if (watched == m_EdUWfDauer && event->type() == QEvent::FocusOut)
        m_d.EdUWfDauerExit();
    // Enter in the duration field checks it and computes the list, also when the duration was
    // only just made valid.
    if (watched == m_EdUWfDauer && event->type() == QEvent::KeyPress) {
        // The cast is sound because only KeyPress events reach this line, and those are QKeyEvent
        // objects.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_d.EdUWfDauerExit();
            // Start runs only if the presenter allows it after the check. Returning true swallows
            // the key so that the default Start button does not also fire and start a second time.
            if (m_d.startEnabled())
                m_d.BtnStartClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void KangarooWindow::refresh()
{
    m_filling = true;
    // A class number of zero or less is shown as an empty field.
    m_EdUKlNr->setText(m_d.classNumber() > 0 ? QString::number(m_d.classNumber()) : QString());
    m_EdUKlName->setText(m_d.className());
    // The text is rewritten only when neither form of the field matches, so an equal value does
    // not reset the cursor while the user is typing.
    if (m_EdUWfDauer->text() != m_d.duration() && m_EdUWfDauer->displayText() != m_d.duration())
        m_EdUWfDauer->setText(m_d.duration());
    m_SpinUWfNr->setValue(m_d.race());
    m_SpinUKopie->setValue(m_d.copies());
    m_LaUNullboot->setVisible(m_d.zeroBoatNoteShown());
    // The list is rebuilt from scratch on every refresh.
    m_lbKaenguruh->clear();
    for (const QString& line : m_d.lines())
        new QTreeWidgetItem(m_lbKaenguruh, line.mid(1).split(QLatin1Char('\t')));
    m_BtnStart->setEnabled(m_d.startEnabled());
    m_BtnVorschau->setEnabled(m_d.outputEnabled());
    m_BtnDruck->setEnabled(m_d.outputEnabled());
    // The flag is cleared only after all setters have run, so none of their signals reach the
    // presenter.
    m_filling = false;
}

} // namespace output::ui
