#pragma once

#include "DataModule.h"
#include "GroupLock.h"
#include "platform/ErrorReport.h"
#include "platform/FileDialogs.h"
#include "platform/Prompter.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace store {

// What the workspace does around the life cycle of a group. Every hook is optional.
class GroupHooks {
public:
    virtual ~GroupHooks() = default;
    // Finish a pending re-scoring of a race in its group division before a group command.
    virtual void finishPendingWork() {}
    // Reset the per-group state of scoring and class handling.
    virtual void resetGroupState() {}
    // Re-open the clubs and boat-types databases with the group.
    virtual void reopenMasters() {}
    // The tables are open: set up the workspace for the group (tabs, remark, actions).
    virtual void groupOpened() {}
    // No group is open any more: disable the group actions.
    virtual void groupClosed() {}
    // The class and race choices of the tabs, kept across the reopen of a save.
    virtual void rememberSelections() {}
    virtual void restoreSelections() {}
    virtual void hideFinishOrderWindow() {}
    virtual void setWaitCursor(bool /*on*/) {}
};

// The regatta file group: five or six table files <base>.R04 ... <base>.C04 with their working
// copies <base>R.db ... beside them. All editing goes to the working files; Save copies them over
// the group files, Close deletes them. Working files left by a program that ended abnormally are
// offered for recovery at the next open; those of an untitled group, which has no name to be opened
// by, are looked for in every folder an untitled group was begun in (see setUntitledRecord) at
// start, New and Open. While a group is open its lock file <base>.lck keeps
// every other program away from it; a save interrupted half-way is finished at the next open.
class FileGroup : public QObject {
    Q_OBJECT
public:
    FileGroup(DataModule& dm, platform::Prompter& prompter, platform::FileDialogs& dialogs,
              platform::ErrorReport& report, GroupHooks* hooks = nullptr);

    static const QString kDialogFilter;

    // The commands of the file menu. New and Open first offer untitled work left behind.
    void newGroup();
    void open();
    // Open without the dialog (the chosen file name given); false when no group is open afterwards.
    bool openFile(const QString& path);
    void save();
    // True when the group was stored under a new name.
    bool saveAs();
    void close();
    void copyGroup();
    // Stores the group as it is now (its working files, saved or not) as a copy of its own beside
    // it, <base><suffix>.R04 ..., without changing which group is open or its modified state. An
    // existing file is never overwritten: a counter is added to the name. Gives the path of the
    // copy's .R04 file, or nullopt when it could not be stored (the user has been told).
    std::optional<QString> storeCopyBeside(const QString& suffix);
    void deleteGroup();
    bool postAll() { return m_dm.postAll(); }
    // At start the store is pointed at the program's folder; a folder it cannot use is reported
    // and the program goes on. False when the folder was refused.
    bool checkProgramFolder(const QString& folder);
    // Creates the crew table when some class has more than three crew and there is none yet.
    void ensureCrewTable();

    bool isOpen() const { return !m_base.isEmpty(); }
    bool isModified() const { return m_dm.isModified(); }
    bool isUntitled() const { return m_untitled; }
    bool closePermitted() const { return m_closePermitted; }
    bool closeCancelled() const { return m_cancelled; }
    bool recovered() const { return m_recovered; }
    const QString& fileName() const { return m_fileName; }
    const QString& base() const { return m_base; }
    const QString& title() const { return m_title; }
    QString workingFile(TableId id) const;
    QString groupFile(TableId id) const;
    static QString groupFile(const QString& base, TableId id);
    static QString workingFile(const QString& base, TableId id);
    // The record of the group's publications, <base>.P04, beside the tables and not among them:
    // written when results are published, taken along by Save as and the copies of the group.
    static QString publicationFile(const QString& base);
    // The change journal beside the table files, <base>.J04, and its working copy <base>J.db.
    static QString journalFile(const QString& base);
    static QString workingJournal(const QString& base);
    // True when writing to path would destroy a file of a group that is open, here or in another
    // program: a group or working file of it, its lock file or a file of an unfinished save.
    bool isFileOfAnOpenGroup(const QString& path) const;
    // The same for the groups of every program: a file of a group whose lock file lies beside it.
    static bool isFileOfALockedGroup(const QString& path);

    const QString& workingFolder() const { return m_workingFolder; }
    void setWorkingFolder(const QString& folder) { m_workingFolder = folder; }
    const QString& openDialogFolder() const { return m_openFolder; }
    void setOpenDialogFolder(const QString& folder) { m_openFolder = folder; }
    const QString& saveDialogFolder() const { return m_saveFolder; }
    void setSaveDialogFolder(const QString& folder) { m_saveFolder = folder; }
    const QString& backupSourceFolder() const { return m_backupSourceFolder; }
    const QString& backupTargetFolder() const { return m_backupTargetFolder; }
    void setBackupSourceFolder(const QString& folder) { m_backupSourceFolder = folder; }
    void setBackupTargetFolder(const QString& folder) { m_backupTargetFolder = folder; }

    // Untitled groups left behind by a program that ended abnormally: their folder (where
    // Unbenannt*.db lie) and the time of their last change. Looked for in the folders of the
    // untitled record and in the working folder; the open group and groups another running program
    // holds are not among them.
    struct UntitledWork {
        QString folder;
        QDateTime changed;
    };
    QList<UntitledWork> untitledWorkLeft() const;
    // Offers each untitled group left behind, one after the other. "Ja" closes the open group and
    // opens the one offered, untitled and modified, to be saved under a name; "Nein" deletes its
    // working files; "Abbrechen" leaves them for later and stops (the command that asked does not
    // go on).
    enum class UntitledOffer { NothingTaken, Recovered, Postponed };
    UntitledOffer offerUntitledWork();
    // The file that lists the folders untitled groups were begun in, one a line, so that their work
    // is found after a crash wherever the program starts next. Empty: only the working folder is
    // looked at.
    void setUntitledRecord(const QString& file) { m_untitledRecord = file; }

    // Fills the header of a new regatta (the defaults of the settings file).
    void setNewRegattaDefaults(std::function<void(View& regatta)> fill) { m_defaults = std::move(fill); }

    // Called after each group file a save has put in place; lets a test stop a save half-way.
    void setAfterFileStored(std::function<void(const QString& file)> hook) { m_afterFileStored = std::move(hook); }

signals:
    void titleChanged(const QString& title);
    void openChanged(bool open);

private:
    bool openTables(QString& failedFile);
    // Opens the working copy of the journal (a new one when there is none or it cannot be read,
    // with a message for the latter) and rolls back what a crash left half done.
    void openJournal();
    void closeTables();
    // After a save (the tables and their views stay open while the group files are stored): a
    // table whose working file went away or was replaced (or could not move to a new name) gets a
    // working file again from the rows held, its views closed meanwhile and opened again, with the
    // tabs' selections remembered and restored around that. Every other table goes on untouched.
    bool resumeTables(QString& failedFile);
    bool workingFilesLeftBehind(const QString& base) const;
    bool askRecovery(const QString& name);
    // Makes the untitled group of base, from its working files (recovered) or with empty tables.
    // A lock already taken for it comes in held.
    void startUntitled(const QString& base, GroupLock* held);
    QStringList untitledFolders() const;
    void writeUntitledFolders(const QStringList& folders) const;
    // Stores copies of the open working files (without their keys) over the group files of a base,
    // all or none; each copy is checked against the rows held before it is put in place. dropCrew removes a crew file
    // of the target when the group has no crew table.
    bool storeGroupFiles(const QString& targetBase, bool dropCrew = false);
    // Finishes a save of base that was interrupted while its files were put in place, or removes
    // the files of one interrupted before; false (with a message) when that fails.
    bool finishInterruptedSave(const QString& base);
    bool lockGroup(GroupLock& lock, const QString& base, const QString& shownName);
    void deleteWorkingFiles();
    // The side files of a group (its publication record) go with the tables to another name: the
    // target's own are replaced, or removed when the source has none.
    static void carrySideFiles(const QString& fromBase, const QString& toBase);
    void setTitle(const QString& title);
    void setUpWorkspace();

    DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    platform::ErrorReport& m_report;
    GroupHooks m_noHooks;
    GroupHooks& m_hooks;
    std::function<void(View&)> m_defaults;
    std::function<void(const QString&)> m_afterFileStored;
    GroupLock m_lock;

    QString m_fileName;
    QString m_base;
    QString m_title;
    bool m_untitled = false;
    bool m_closePermitted = true;
    bool m_cancelled = false;
    bool m_recovered = false;
    QString m_workingFolder;
    QString m_openFolder;
    QString m_saveFolder;
    QString m_backupSourceFolder;
    QString m_backupTargetFolder;
    QString m_untitledRecord;
};

} // namespace store
