#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace entry {

// One importable entry field: the label that names it in a mapping file, the entries field that
// receives it and how many characters of the file's value are kept.
struct ImportLabel {
    QString label;
    QString field;
    int kept = 0;
};

// Which column of an entry file holds which field, read from a mapping file (INI format, section
// "MeldeDatenfelder in der CSV-Datei", one key per label, value = column number from 1).
class ImportMapping {
public:
    static const QString kSection;        // "MeldeDatenfelder in der CSV-Datei"
    static const QString kGeneralFile;    // "MeldeDaten.ini"
    static const QString kServiceFile;    // "MeldeDatenNennwerk.ini"
    static const QString kServiceBackup;  // "MeldeDatenNennwerkBU.ini"
    static const QString kShippedService; // the mapping for the online service that the program ships

    // The 31 importable fields in the order of the import dialog.
    static const std::vector<ImportLabel>& labels();

    struct Column {
        int column = 0;     // 1 ..
        int labelIndex = 0; // into labels()
    };

    // Reads the lines of a mapping file. Keys are matched without regard to case; a label whose key
    // is missing or empty is not imported; keys that name no field are listed in unknownKeys().
    // A value that is no column number from 1 to 99, or a column given to two fields, refuses the
    // mapping: false with a German error text.
    bool parse(const QStringList& lines, QString* error = nullptr);
    // Reads a mapping file (Windows-1252 or UTF-8).
    bool read(const QString& path, QString* error = nullptr);

    // Mapped fields in ascending column order.
    const std::vector<Column>& columns() const { return m_columns; }
    bool isMapped(const QString& field) const;
    int highestColumn() const { return m_columns.empty() ? 0 : m_columns.back().column; }
    const QStringList& unknownKeys() const { return m_unknown; }
    // The rows of the import dialog's field list: two-digit column, a tab, the label.
    QStringList fieldList() const;

    // The lines of the default general mapping file: instructions and every label without a column.
    static QStringList defaultFileLines();
    // The text of the mapping file shipped for the online entry service.
    static QByteArray shippedServiceFile();
    // Writes the shipped service mapping and its backup into a folder where they are missing (the
    // general mapping is made by the import command, which tells the user). False with an error text when a file could
    // not be written.
    static bool installDefaults(const QString& folder, QString* error = nullptr);

private:
    std::vector<Column> m_columns;
    QStringList m_unknown;
};

} // namespace entry
