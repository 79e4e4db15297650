/*
 * Turns a selection of table rows into three export forms: tab-separated lines, a UTF-8 HTML page
 * and an .xlsx workbook. Each export first resolves every Column's field name to a field index
 * once, then walks the row ids in the order given and reads each value through the table. The text
 * and HTML forms share cell(), which flattens tabs and line breaks into spaces, while the workbook
 * writes typed values. notWritten() and escaped() serve callers and the HTML page.
 */
#include "GridExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace entry::gridexport {

namespace {

// Yields an empty string for a row id the table no longer finds or for a negative field index, so
// a missing row still gives a line of empty cells in the text and HTML exports.
QString cell(const store::Table& table, store::RowId id, int field)
{
    const store::Row* row = table.row(id);
    if (!row || field < 0)
        return QString();
    QString value = row->at(field).toString();
    // A tab or line break inside a value would split the line of the text export.
    value.replace(QLatin1Char('\t'), QLatin1Char(' '));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

// toHtmlEscaped covers & < > and the double quote, and the apostrophe is added here. For example,
// O'Neil & Co becomes O&#39;Neil &amp; Co.
QString escaped(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

QStringList text(const store::Table& table, const std::vector<store::RowId>& rows, const std::vector<Column>& columns)
{
    QStringList lines;
    QStringList captions;
    std::vector<int> fields;
    for (const Column& c : columns) {
        captions << c.caption;
        fields.push_back(table.def().fieldIndex(c.field));
    }
    // The caption line comes first, so the result has one line more than there are rows, even for
    // an empty selection.
    lines << captions.join(QLatin1Char('\t'));
    for (const store::RowId id : rows) {
        QStringList values;
        for (const int f : fields)
            values << cell(table, id, f);
        lines << values.join(QLatin1Char('\t'));
    }
    return lines;
}

QByteArray html(const store::Table& table, const std::vector<store::RowId>& rows, const std::vector<Column>& columns,
                const QString& title)
{
    // The title, the captions and the values all pass through escaped(), so markup inside the data
    // shows as text.
    QString page = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                  "</head>\n<body>\n<table border=\"1\">\n<tr>")
                       .arg(escaped(title));
    std::vector<int> fields;
    for (const Column& c : columns) {
        page += QStringLiteral("<th>%1</th>").arg(escaped(c.caption));
        fields.push_back(table.def().fieldIndex(c.field));
    }
    page += QStringLiteral("</tr>\n");
    for (const store::RowId id : rows) {
        page += QStringLiteral("<tr>");
        for (const int f : fields)
            page += QStringLiteral("<td>%1</td>").arg(escaped(cell(table, id, f)));
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</table>\n</body>\n</html>\n");
    return page.toUtf8();
}

QString notWritten(const QString& path)
{
    // Each \r starts a new line of the message, and the path is shown with the platform's
    // separators.
    return QStringLiteral("Die Datei\r\"%1\"\rlässt sich  n i c h t  schreiben!\rBitte prüfen Sie, ob der Ordner "
                          "besteht und die Datei nicht in einem anderen Programm geöffnet ist.")
        .arg(QDir::toNativeSeparators(path));
}

bool xlsx(const QString& path, const store::Table& table, const std::vector<store::RowId>& rows,
          const std::vector<Column>& columns, const QString& sheet)
{
    // The workbook is written beside the target and moved over it only when complete: a failed
    // export leaves an existing file as it was.
    QTemporaryDir work(QFileInfo(path).absolutePath() + QStringLiteral("/.xlsx-XXXXXX"));
    if (!work.isValid())
        return false;
    const QString temporary = work.filePath(QStringLiteral("export.xlsx"));
    // The workbook is built in the temporary folder under a fixed name, and encodeName gives that
    // path in the file system's encoding.
    lxw_workbook* book = workbook_new(QFile::encodeName(temporary).constData());
    if (!book)
        return false;
    // A sheet name has at most 31 characters and none of []:*?/\ .
    QString name = sheet;
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    name = name.left(31);
    // An empty name after cleaning passes null, so the library picks its default sheet name. For
    // example, a sheet "Läufe [1/2]" becomes "Läufe 12".
    lxw_worksheet* ws = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.toUtf8().constData());
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    // ok turns false at the first failed write, and every later loop then stops writing, but the
    // book is still closed below.
    bool ok = ws != nullptr;
    std::vector<int> fields;
    for (size_t c = 0; ok && c < columns.size(); ++c) {
        fields.push_back(table.def().fieldIndex(columns[c].field));
        ok = worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), columns[c].caption.toUtf8().constData(), bold) ==
             LXW_NO_ERROR;
    }
    // Data starts in row 1 below the captions. r only advances for rows the table finds, so a
    // missing row leaves no gap here, unlike in the text and HTML exports.
    lxw_row_t r = 1;
    for (const store::RowId id : rows) {
        const store::Row* row = table.row(id);
        if (!row)
            continue;
        for (size_t c = 0; ok && c < fields.size(); ++c) {
            if (fields[c] < 0)
                continue;
            const QVariant value = row->at(fields[c]);
            const auto col = static_cast<lxw_col_t>(c);
            const int type = value.typeId();
            // A null value leaves the cell blank rather than writing 0 or an empty string.
            if (value.isNull())
                continue;
            // Booleans become spreadsheet booleans, and all five integer and floating types are
            // written as doubles so they sort as numbers. Anything else is written as its string
            // form and skipped when that string is empty.
            if (type == QMetaType::Bool)
                ok = worksheet_write_boolean(ws, r, col, value.toBool() ? 1 : 0, nullptr) == LXW_NO_ERROR;
            else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double ||
                     type == QMetaType::UInt || type == QMetaType::ULongLong)
                ok = worksheet_write_number(ws, r, col, value.toDouble(), nullptr) == LXW_NO_ERROR;
            else if (const QString text = value.toString(); !text.isEmpty())
                ok = worksheet_write_string(ws, r, col, text.toUtf8().constData(), nullptr) == LXW_NO_ERROR;
        }
        ++r;
    }
    // workbook_close writes the file and frees the book, so it runs even after a failed write.
    if (workbook_close(book) != LXW_NO_ERROR || !ok)
        return false;
    QFile::remove(path);
    // QTemporaryDir removes its folder when work goes out of scope, after the file has been moved
    // out of it.
    if (!QFile::rename(temporary, path))
        return false;
    return true;
}

} // namespace entry::gridexport
