/*
 * Builds a modal form for a new club's abbreviation, DSV number, name and remark, and hands the
 * four entered texts to ClubSearch. Saving closes the dialog as accepted only when saveNewClub
 * reports success; otherwise the dialog stays open with the abbreviation selected for correction.
 * Every reject path goes through the overridden reject, which first passes the trimmed
 * abbreviation to cancelNewClub: the Abbrechen button, and QDialog's own Escape and window
 * closing.
 */
#include "NewClubWindow.h"

#include "entry/ClubSearch.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::EnterMovesOn;
using workspace::ui::makeLineEdit;

NewClubWindow::NewClubWindow(ClubSearch& search, QWidget* parent)
    : QDialog(parent)
    , m_search(search)
{
    setObjectName(QStringLiteral("TDialogClub"));
    setWindowTitle(ClubSearch::newClubCaption());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_club = makeLineEdit(QStringLiteral("EdClub"), 8, 10);
    m_dsv = makeLineEdit(QStringLiteral("EdDSVNr"), 5, 7);
    m_name = makeLineEdit(QStringLiteral("EdClubName"), 65);
    m_remark = makeLineEdit(QStringLiteral("EdBemerkung"), 50);
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
    // textEdited fires only for user input and not for the setText below, so uppercasing does not
    // call itself again; the cursor is saved and restored because setText moves it to the end.
    connect(m_dsv, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = m_dsv->cursorPosition();
        m_dsv->setText(text.toUpper());
        m_dsv->setCursorPosition(cursor);
    });
    // The buddy ties the label's & mnemonic to its field, so Alt with the marked letter focuses
    // that field.
    const auto row = [form](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row(QStringLiteral("&Club-Abkürz."), m_club);
    row(QStringLiteral("&DSV-Nr."), m_dsv);
    auto* hint = new QLabel(QStringLiteral("Ausländische Clubs geben statt der DSV-Nr. ihr dreistelliges "
                                           "Landeskennzeichen ein."));
    hint->setObjectName(QStringLiteral("LblDSVHinweis"));
    hint->setWordWrap(true);
    // An empty label puts the hint in the field column, under the DSV number.
    form->addRow(QString(), hint);
    row(QStringLiteral("Club-&Name"), m_name);
    row(QStringLiteral("&Bemerkung"), m_remark);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox;
    auto* save = buttons->addButton(QStringLiteral("&Speichern"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("BtnSpeichern"));
    auto* cancel = buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    layout->addWidget(buttons);
    // Speichern is wired to save rather than to the box's accepted signal, so a refused save does
    // not close the dialog.
    connect(save, &QPushButton::clicked, this, &NewClubWindow::save);
    connect(cancel, &QPushButton::clicked, this, &NewClubWindow::reject);
    EnterMovesOn::install(this);
    m_club->setFocus();
}

void NewClubWindow::save()
{
    if (m_search.saveNewClub({m_club->text(), m_dsv->text(), m_name->text(), m_remark->text()})) {
        QDialog::accept();
        return;
    }
    // After a refused save the abbreviation is selected, so typing replaces it at once.
    m_club->setFocus();
    m_club->selectAll();
}

void NewClubWindow::reject()
{
    m_search.cancelNewClub(m_club->text().trimmed());
    QDialog::reject();
}

} // namespace entry::ui
