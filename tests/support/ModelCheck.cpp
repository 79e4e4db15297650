#include "ModelCheck.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// The tester reports in its own category; in warning mode, as a warning per fault.
constexpr char kTesterCategory[] = "qt.modeltest";

// One handler for all checks alive at a time, so that two grids of one page can be watched together.
int g_checks = 0;
QtMessageHandler g_previous = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool fault = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    if (fault && context.category && qstrcmp(context.category, kTesterCategory) == 0) {
        ADD_FAILURE() << "model check: " << message.toStdString();
        return;
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

ModelCheck::ModelCheck(QAbstractItemModel* model, QObject* parent)
    : QObject(parent)
{
    if (g_checks++ == 0)
        g_previous = qInstallMessageHandler(&handle);
    // The tester checks the model at once, so the handler has to be in place before it is made.
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Warning, this);
}

ModelCheck::~ModelCheck()
{
    if (--g_checks == 0)
        qInstallMessageHandler(g_previous);
}

} // namespace testsupport
