/*
 * Shows the Prompter's questions as Qt message boxes with German titles and buttons. ask() chooses
 * OK or Ja as the default and passes on to askWithDefault. That method builds the box above
 * dialogOwner's window, adds the buttons that the Buttons value names and sets the escape and
 * default buttons. It then runs the box modally and maps the clicked button back to an Answer.
 */
#include "QtPrompter.h"

#include "DialogOwner.h"
#include "WaitCursor.h"

#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enum; the box then has no icon.
    return QMessageBox::NoIcon;
}

QString titleOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QStringLiteral("Fehler");
    case MessageKind::Warning:
        return QStringLiteral("Warnung");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirmation:
        return QStringLiteral("Bestätigung");
    }
    return QString();
}

} // namespace

Answer QtPrompter::ask(MessageKind kind, const QString& text, Buttons buttons)
{
    // Boxes with OK default to Ok; every other Buttons value has Ja, so it defaults to Yes.
    return askWithDefault(kind, text, buttons,
                          buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes);
}

Answer QtPrompter::askWithDefault(MessageKind kind, const QString& text, Buttons buttons, Answer defaultAnswer)
{
    QMessageBox box(iconOf(kind), titleOf(kind), displayText(text), QMessageBox::NoButton, dialogOwner(m_parent));
    // Plain text, so that a "<" or similar in a message shows as written instead of being taken as
    // markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    switch (buttons) {
    case Buttons::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        // With OK alone, Escape and closing the box both answer Ok.
        box.setEscapeButton(ok);
        break;
    case Buttons::OkCancel:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    case Buttons::YesNo:
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        box.setEscapeButton(no);
        break;
    case Buttons::YesNoCancel:
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    case Buttons::YesCancel:
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    }
    QPushButton* preferred = nullptr;
    switch (defaultAnswer) {
    case Answer::Ok:
        preferred = ok;
        break;
    case Answer::Yes:
        preferred = yes;
        break;
    case Answer::No:
        preferred = no;
        break;
    case Answer::Cancel:
        preferred = cancel;
        break;
    }
    // A default answer whose button the box lacks, such as No on YesCancel, falls back to OK or
    // Ja; every Buttons value adds one of these.
    box.setDefaultButton(preferred ? preferred : ok ? ok : yes);
    const NormalCursor pointer;
    box.exec();
    const auto* clicked = box.clickedButton();
    // Testing the pointer too keeps a null clicked button from matching a button the box never
    // got.
    if (clicked == yes && yes)
        return Answer::Yes;
    if (clicked == no && no)
        return Answer::No;
    if (clicked == ok && ok)
        return Answer::Ok;
    // Closing the box counts as its escape answer.
    if (cancel)
        return Answer::Cancel;
    // Only YesNo lacks both Cancel and OK among the rest, so its closed box answers No; what is
    // left is the lone OK box.
    if (no)
        return Answer::No;
    return Answer::Ok;
}

} // namespace platform::ui
