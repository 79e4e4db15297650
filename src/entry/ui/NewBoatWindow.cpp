/*
 * Dialog that collects a new boat type and hands the input to a BoatSearch. The search checks the
 * yardstick when that field is left, saves the boat, or is told the entry was cancelled. The
 * dialog closes as accepted only when saveNewBoat succeeds; otherwise it stays open with focus on
 * a field to correct.
 */
#include "NewBoatWindow.h"

#include "FieldEvents.h"
#include "entry/BoatSearch.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::EnterMovesOn;
using workspace::ui::makeLineEdit;

namespace {

// setText does not emit textEdited, so the handler does not call itself again. The cursor is put
// back because setText moves it to the end; typing "a" between "X" and "Y" gives "XAY" with the
// cursor after "A".
void upperCaseWhileTyping(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int cursor = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(cursor);
    });
}

} // namespace

NewBoatWindow::NewBoatWindow(BoatSearch& search, QWidget* parent)
    : QDialog(parent)
    , m_search(search)
{
    setObjectName(QStringLiteral("TDialogBoot"));
    setWindowTitle(BoatSearch::newBoatCaption());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_type = makeLineEdit(QStringLiteral("EdBoot"), 20, 22);
    m_yardstick = makeLineEdit(QStringLiteral("EdYst"), 3, 5);
    m_ab = makeLineEdit(QStringLiteral("EdAB"), 1, 3);
    m_definition = makeLineEdit(QStringLiteral("EdDef"), 10, 12);
    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("ComboKategorie"));
    // The category can be typed freely or picked, starts with nothing picked, and takes up to 20
    // characters.
    m_category->setEditable(true);
    m_category->addItems(BoatSearch::categories());
    m_category->setCurrentIndex(-1);
    m_category->lineEdit()->setMaxLength(20);
    m_remark = makeLineEdit(QStringLiteral("EdBemerkung"), 50);
    m_remark->setMinimumWidth(m_remark->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    upperCaseWhileTyping(m_ab);
    upperCaseWhileTyping(m_definition);
    const auto row = [form](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row(QStringLiteral("Boots-&Typ"), m_type);
    row(QStringLiteral("&Yardst."), m_yardstick);
    row(QStringLiteral("&A/B"), m_ab);
    row(QStringLiteral("&Definition"), m_definition);
    row(QStringLiteral("Boots-&Kategorie"), m_category);
    row(QStringLiteral("Be&merkung"), m_remark);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox;
    auto* save = buttons->addButton(QStringLiteral("&Speichern"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("BtnSpeichern"));
    auto* cancel = buttons->addButton(QStringLiteral("A&bbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, &NewBoatWindow::save);
    connect(cancel, &QPushButton::clicked, this, &NewBoatWindow::reject);
    // Runs only when the user changed the yardstick. A refused value clears the field, and the
    // refocus is queued so it takes effect after focus has moved on.
    FieldEvents::onExit(m_yardstick, [this] {
        if (!m_yardstick->isModified())
            return;
        m_yardstick->setModified(false);
        if (!m_search.yardstickExit(m_yardstick->text())) {
            m_yardstick->clear();
            QMetaObject::invokeMethod(m_yardstick, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        }
    });
    EnterMovesOn::install(this);
    m_type->setFocus();
}

void NewBoatWindow::save()
{
    const BoatSearch::NewBoat boat{m_type->text(),       m_yardstick->text(),       m_ab->text(),
                                   m_definition->text(), m_category->currentText(), m_remark->text()};
    if (m_search.saveNewBoat(boat)) {
        QDialog::accept();
        return;
    }
    // With a blank type, the type field is focused; otherwise the yardstick field is focused, with
    // its text selected for retyping.
    QLineEdit* offending = m_type->text().trimmed().isEmpty() ? m_type : m_yardstick;
    offending->setFocus();
    offending->selectAll();
}

void NewBoatWindow::reject()
{
    // The search is told of the cancel, with the typed type name trimmed, before the dialog
    // closes.
    m_search.cancelNewBoat(m_type->text().trimmed());
    QDialog::reject();
}

} // namespace entry::ui
