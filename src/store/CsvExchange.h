#pragma once

#include "platform/Progress.h"

#include <QString>
#include <QStringList>

namespace platform {
class ErrorReport;
class FileDialogs;
class Prompter;
} // namespace platform

namespace store {

class DataModule;

// The CSV exchange file: a whole regatta file group in one semicolon-separated text file
// (Windows-1252, CR LF), one line per row, each line tagged with its table. Export reads the open
// group and leaves it unchanged; import adds the file's rows to the open group.
class CsvExchange {
public:
    CsvExchange(DataModule& data, platform::Prompter& prompter, platform::FileDialogs& dialogs,
                platform::ErrorReport& report);
    CsvExchange(const CsvExchange&) = delete;
    CsvExchange& operator=(const CsvExchange&) = delete;

    // Where export and import show how far they have come (the sections written, the lines read);
    // nowhere by default. Neither can be stopped: an import keeps the rows read up to a failing
    // line, so a stop would leave half a file in the group.
    void setProgress(platform::Progress& progress) { m_progress = &progress; }

    // ActExportCSVFile: asks for the target (preset with the group file's name), puts the version
    // into the name, asks before overwriting and writes the file.
    void exportGroup(const QString& groupFile);
    // ActImportCSVFile: asks for the file, reads it into the open group and tells the user to save
    // the result under a new name. True when the file was read without error.
    bool importGroup();

    // Writes the open group to exactly this file. Shows every message itself.
    bool exportTo(const QString& path);
    // Reads a file into the open group. Shows every message itself except the closing success
    // note, which belongs to the dialog flow.
    bool importFrom(const QString& path);

    // Why the last export or import failed (for the batch tool's log); empty after success.
    const QString& errorString() const { return m_error; }
    // The texts of the last import that were longer than their field and were stored cut, each
    // with its line and field (shown to the user as a warning after the import).
    const QStringList& cutTexts() const { return m_cutTexts; }

    // The dialogs' folders, kept in the settings file under CSVExportDatei and CSVImportDatei.
    const QString& exportFolder() const { return m_exportFolder; }
    void setExportFolder(const QString& folder) { m_exportFolder = folder; }
    const QString& importFolder() const { return m_importFolder; }
    void setImportFolder(const QString& folder) { m_importFolder = folder; }

    // "Regatta.csv" -> "Regatta_V4.6.csv": the version goes before the last four characters. A name
    // without the extension gets it first.
    static QString versionedName(const QString& path);

private:
    bool groupOpen();

    DataModule& m_data;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    platform::ErrorReport& m_report;
    QString m_exportFolder;
    QString m_importFolder;
    QString m_error;
    QStringList m_cutTexts;
    platform::NoProgress m_quiet;
    platform::Progress* m_progress = &m_quiet;
};

} // namespace store
