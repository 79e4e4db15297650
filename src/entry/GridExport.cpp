#include "GridExport.h"

namespace entry::gridexport {

namespace {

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

} // namespace entry::gridexport
