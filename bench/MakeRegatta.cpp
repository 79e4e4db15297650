// Writes the large synthetic regatta (15 classes, 2,000 entries, 15 races) as a group file, so
// that the batch tool can be measured on it: make_regatta DIR/Gross.R04
#include "SyntheticRegatta.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "store/FileGroup.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("make_regatta DATEI.R04\n", stderr);
        return 2;
    }
    const QFileInfo target(QString::fromLocal8Bit(argv[1]));
    store::DataModule dm;
    platform::ConsolePrompter prompter(platform::ConsolePrompter::Policy::No, stderr);
    platform::ConsoleFileDialogs dialogs;
    platform::ErrorReport report(prompter);
    store::FileGroup group(dm, prompter, dialogs, report);
    group.setWorkingFolder(target.absolutePath());
    group.newGroup();
    bench::fillRegatta(dm, 2000, 15);
    dialogs.push(target.absoluteFilePath());
    const bool saved = group.saveAs();
    group.close();
    return saved ? 0 : 1;
}
