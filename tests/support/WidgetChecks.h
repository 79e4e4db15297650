#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// What a user sees of a window's layout: every visible caption shows its whole text, no two
// visible controls of a layout lie on top of each other, and every field is tall enough for its text.
inline void expectTidy(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->wordWrap())
            continue;
        EXPECT_GE(label->width(), label->sizeHint().width())
            << window->objectName().toStdString() << ": caption cut off: " << label->text().toStdString();
    }
    QList<QWidget*> containers{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->layout())
            containers << w;
    for (QWidget* parent : containers) {
        QList<QWidget*> controls;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isVisibleTo(window) && !w->isWindow() && !w->objectName().startsWith(QLatin1String("qt_")))
                controls << w;
        }
        for (int i = 0; i < controls.size(); ++i) {
            for (int j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << window->objectName().toStdString() << ": " << controls[i]->objectName().toStdString()
                    << " overlaps " << controls[j]->objectName().toStdString();
            }
        }
    }
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->isVisibleTo(window) && !edit->objectName().startsWith(QLatin1String("qt_")) &&
            !edit->parentWidget()->inherits("QComboBox")) {
            EXPECT_GE(edit->height(), edit->minimumSizeHint().height()) << edit->objectName().toStdString();
        }
    }
}

} // namespace testsupport
