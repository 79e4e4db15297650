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
// Text as HTML: & < > " and ' as references.
QString escaped(const QString& text);

} // namespace entry::gridexport
