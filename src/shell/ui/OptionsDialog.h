#pragma once

#include "OptionsPages.h"
#include "shell/OptionsPresenter.h"

#include <QDialog>

class QTabWidget;
class QPushButton;

namespace shell::ui {

// `TOption`: the options dialog. Maps the presenter's state onto the controls and forwards every
// change to it.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(OptionsPresenter& presenter, QWidget* parent = nullptr);

    // Opens the dialog modally on the given page (or the page shown last).
    int run(std::optional<OptionsPresenter::Page> page);
    const OptionsWidgets& widgets() const { return m_w; }
    QTabWidget* pages() const { return m_pages; }
    // Loads the presenter's state into the controls (used by open() and by tests).
    void load(std::optional<OptionsPresenter::Page> page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectControls();
    void refresh();
    void refreshPreview();
    void accept() override;
    void reject() override;

    OptionsPresenter& m_p;
    OptionsWidgets m_w;
    QTabWidget* m_pages;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_loading = false;
};

} // namespace shell::ui
