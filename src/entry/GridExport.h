#pragma once

#include "store/Table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace entry::gridexport {

// A column of a grid as it is shown: the field it shows and its caption.
struct Column {
    QString field;
    QString caption;
};

// The rows as tab-separated lines, the captions first.
QStringList text(const store::Table& table, const std::vector<store::RowId>& rows, const std::vector<Column>& columns);
// The rows as an HTML page holding one table, every value escaped; UTF-8.
QByteArray html(const store::Table& table, const std::vector<store::RowId>& rows, const std::vector<Column>& columns,
                const QString& title);
// The rows as a spreadsheet (.xlsx) with one sheet of the given name, the captions in bold in
// the first row; numbers stay numbers. False when the file cannot be written; an existing file
// is then left as it was.
bool xlsx(const QString& path, const store::Table& table, const std::vector<store::RowId>& rows,
          const std::vector<Column>& columns, const QString& sheet);
// The message for an export file that cannot be written.
QString notWritten(const QString& path);
// Text as HTML: & < > " and ' as references.
QString escaped(const QString& text);

} // namespace entry::gridexport
