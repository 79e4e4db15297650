#pragma once

#include "EntryFixture.h"
#include "RegattaBuilder.h"
#include "entry/ErgebnisseTab.h"

#include <memory>

// An open regatta with the Ergebnisse tab's presenter on it; classes, entries and results are
// written straight into the tables, as earlier result entry would have left them.
class ResultEntryFixture : public EntryFixture {
protected:
    using Fields = scoring::test::Fields;

    void SetUp() override
    {
        EntryFixture::SetUp();
        tab = std::make_unique<entry::ErgebnisseTab>(dm, prompter);
    }

    void addClass(int number, const char* ergArt = "R", Fields fields = {})
    {
        builder.addClass(number, QStringLiteral("Klasse %1").arg(number), {{"Erg_Art", QString::fromLatin1(ergArt)}});
        builder.updateClass(number, fields);
        dm.classSettings().load(dm.Klass());
    }
    QString addEntry(const char* sailNumber, int cls, const char* nat = "GER")
    {
        return builder.addEntry(QString::fromLatin1(sailNumber), QString::fromLatin1(nat), cls,
                                {{"StmName", QStringLiteral("Name %1").arg(QString::fromLatin1(sailNumber))}});
    }
    // Entries "1".."n" of a class with the sailed ranks given (0: no result) in race 1.
    void addRanked(int cls, std::initializer_list<int> ranks, int race = 1)
    {
        int i = 0;
        for (const int r : ranks) {
            const QByteArray snr = QByteArray::number(cls * 100 + ++i);
            const QString key = addEntry(snr.constData(), cls);
            if (r > 0)
                builder.addResult(key, race, {{"GesegRang", QString::number(r)}});
        }
    }

    void open(const QString& cls, int race)
    {
        tab->EdEKlNrChange(cls);
        tab->EdEKlNrExit();
        tab->EdEWfNrChange(QString::number(race));
        tab->EdEWfNrExit();
    }
    void open(int cls, int race) { open(QString::number(cls), race); }

    // Makes the entry of a sail number the current one through the search field.
    void select(const QString& sailNumber)
    {
        tab->EdESNrChange(sailNumber);
        ASSERT_TRUE(tab->searchSailNumber()) << sailNumber.toStdString();
    }
    void select(int sailNumber) { select(QString::number(sailNumber)); }

    bool enterRank(int sailNumber, const QString& rank)
    {
        select(sailNumber);
        tab->EdERangChange(rank);
        return tab->postResult();
    }

    store::RowId rowOf(const QString& sailNumber)
    {
        const store::Table& t = dm.table(store::TableId::Segler);
        const int snr = t.def().fieldIndex(QStringLiteral("SNr"));
        for (const auto& [id, row] : t.rows())
            if (row[snr].toString() == sailNumber)
                return id;
        return -1;
    }
    QString working(int sailNumber, const char* field)
    {
        const store::Table& t = dm.table(store::TableId::Segler);
        return t.row(rowOf(QString::number(sailNumber)))->at(t.def().fieldIndex(QString::fromLatin1(field))).toString();
    }
    QString keyOf(int sailNumber) { return working(sailNumber, "SSNr"); }
    // A field of the Ergeb row of an entry ("-" when it has none).
    QString stored(int sailNumber, const char* field, int race = 1)
    {
        const store::Table& t = dm.table(store::TableId::Ergeb);
        const auto id = t.findKey({keyOf(sailNumber), race});
        if (!id)
            return QStringLiteral("-");
        return t.row(*id)->at(t.def().fieldIndex(QString::fromLatin1(field))).toString();
    }
    // The stored ranks of the sail numbers, in their order, joined by blanks.
    QString storedRanks(std::initializer_list<int> sailNumbers, int race = 1)
    {
        QStringList out;
        for (const int s : sailNumbers)
            out << stored(s, "GesegRang", race);
        return out.join(QLatin1Char(' '));
    }

    scoring::test::RegattaBuilder builder{dm};
    std::unique_ptr<entry::ErgebnisseTab> tab;
};
