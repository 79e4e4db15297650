#pragma once

#include <QObject>

class QAbstractItemModel;

namespace testsupport {

// Watches a model with QAbstractItemModelTester for as long as it lives. Whatever the tester finds
// wrong, when the check starts or on any later change of the model, fails the running test with the
// tester's own message. Lives on the stack, or as a child of the widget that shows the model.
class ModelCheck : public QObject {
public:
    explicit ModelCheck(QAbstractItemModel* model, QObject* parent = nullptr);
    ~ModelCheck() override;
};

} // namespace testsupport
