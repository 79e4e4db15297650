#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace testsupport {

// A written .xlsx read back through unzip: its shared texts and the rows of its first sheet.
struct XlsxFile {
    bool ok = false;
    QString sheetName;
    QStringList texts; // the shared strings in the order they were first written
    int rows = 0;      // rows holding at least one cell
    QString sheetXml;

    static QByteArray member(const QString& file, const QString& name, bool* ok)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
        *ok = unzip.waitForFinished(10000) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
        return unzip.readAllStandardOutput();
    }

    static XlsxFile read(const QString& file)
    {
        XlsxFile x;
        bool strings = false;
        bool sheet = false;
        bool book = false;
        const QByteArray shared = member(file, QStringLiteral("xl/sharedStrings.xml"), &strings);
        x.sheetXml = QString::fromUtf8(member(file, QStringLiteral("xl/worksheets/sheet1.xml"), &sheet));
        const QByteArray workbook = member(file, QStringLiteral("xl/workbook.xml"), &book);
        x.ok = strings && sheet && book;
        for (QXmlStreamReader r(shared); !r.atEnd();)
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("t"))
                x.texts << r.readElementText();
        for (QXmlStreamReader r(x.sheetXml); !r.atEnd();)
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("row"))
                ++x.rows;
        for (QXmlStreamReader r(workbook); !r.atEnd();)
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet"))
                x.sheetName = r.attributes().value(QLatin1String("name")).toString();
        return x;
    }
};

} // namespace testsupport
