#pragma once

#include "platform/Progress.h"

#include <QStringList>

namespace testsupport {

// Records what a long operation shows ("begin <caption> <total>", "<done>", "end"), and asks it to
// stop once `stopAt` steps are done, as a user would press "Abbrechen".
class RecordingProgress : public platform::Progress {
public:
    void begin(const QString& caption, int total, Stop stop) override
    {
        events << QStringLiteral("begin %1 %2").arg(caption).arg(total);
        captions << caption;
        stoppable << (stop == Stop::Allowed);
        ++depth;
    }
    bool advance(int done) override
    {
        events << QString::number(done);
        lastDone = done;
        return stopAt < 0 || done < stopAt;
    }
    void end() override
    {
        events << QStringLiteral("end");
        --depth;
    }

    QStringList events;
    QStringList captions;
    QList<bool> stoppable;
    int lastDone = 0;
    int depth = 0;
    int stopAt = -1;
};

} // namespace testsupport
