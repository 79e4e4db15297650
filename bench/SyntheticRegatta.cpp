/*
 * Builds the synthetic regatta the benchmarks share, and two measuring aids. fillRegatta writes 15
 * classes, each with a protocol row per race, then spreads the entries over the classes, each
 * entry with one result row per race. All of it goes in one transaction over the four tables, and
 * the module is then marked modified. peakMemoryMiB reads the process's memory high-water mark,
 * and threadCpuSeconds reads the calling thread's CPU clock, so that two pieces of work timed side
 * by side can be compared.
 */
#include "SyntheticRegatta.h"

#include "store/Keys.h"

#include <QFile>
#include <QString>
#include <ctime>

namespace bench {

using store::Row;
using store::TableId;

namespace {

// Finds the field by its name in the definition and stores the value normalized for that field.
void set(Row& row, const store::TableDef& def, const char* field, const QVariant& value)
{
    const int i = def.fieldIndex(QString::fromLatin1(field));
    row[i] = store::normalizeValue(def.fields[i], value);
}

} // namespace

void fillRegatta(store::DataModule& dm, int entries, int races)
{
    store::Table& klassen = dm.table(TableId::Klassen);
    store::Table& segler = dm.table(TableId::Segler);
    store::Table& ergeb = dm.table(TableId::Ergeb);
    store::Table& wf = dm.table(TableId::Wf);
    store::Transaction tx({&klassen, &segler, &ergeb, &wf});
    // The class count stays 15 whatever races is, and the 15-character Gewert_Wf and the 15 start
    // times do not follow races either.
    for (int k = 1; k <= 15; ++k) {
        Row row(klassen.def().fieldCount());
        set(row, klassen.def(), "KlNr", k);
        set(row, klassen.def(), "KlName", QStringLiteral("Klasse %1").arg(k));
        set(row, klassen.def(), "Pkt_System", QStringLiteral("LPS"));
        set(row, klassen.def(), "Msch_St", QStringLiteral("2"));
        set(row, klassen.def(), "Kl_Art", QStringLiteral("P"));
        set(row, klassen.def(), "Gewert_Wf", QString(15, QLatin1Char('1')));
        set(row, klassen.def(), "StartZeit", QStringLiteral("10:00:00").repeated(15));
        set(row, klassen.def(), "KlHinweis", QStringLiteral("Hinweis zur Klasse %1").arg(k));
        klassen.insert(row);
        for (int r = 1; r <= races; ++r) {
            Row p(wf.def().fieldCount());
            set(p, wf.def(), "KlWf", store::keys::buildKlWf(k, QString::number(r), QLatin1Char('G'), 1));
            set(p, wf.def(), "KlNr", QString::number(k));
            set(p, wf.def(), "WfNr", QString::number(r));
            set(p, wf.def(), "WfArt", QStringLiteral("Gültige Wf"));
            set(p, wf.def(), "WfStart", QStringLiteral("10:00"));
            set(p, wf.def(), "WindRichtung", QStringLiteral("W-NW"));
            wf.insert(p);
        }
    }
    for (int e = 0; e < entries; ++e) {
        // Entries go to the classes in turn: entry 16 lands in class 2 with sail number 1016.
        const int k = e % 15 + 1;
        const QString snr = QString::number(1000 + e);
        const QString key = store::keys::buildSSNr(snr, QStringLiteral("GER"), k);
        Row row(segler.def().fieldCount());
        set(row, segler.def(), "SSNr", key);
        set(row, segler.def(), "LNr", e + 1);
        set(row, segler.def(), "Nat", QStringLiteral("GER"));
        set(row, segler.def(), "SNr", snr);
        set(row, segler.def(), "YachtName", QStringLiteral("Yacht %1").arg(e));
        set(row, segler.def(), "StmName", QStringLiteral("Mustermann%1").arg(e));
        set(row, segler.def(), "StmVName", QStringLiteral("Hans"));
        set(row, segler.def(), "StmClub", QStringLiteral("SCN"));
        set(row, segler.def(), "VschName", QStringLiteral("Musterfrau"));
        set(row, segler.def(), "VschVName", QStringLiteral("Erika"));
        set(row, segler.def(), "Boot", QStringLiteral("Pirat GFK"));
        set(row, segler.def(), "Ystck", QStringLiteral("110"));
        set(row, segler.def(), "PKl", QString::number(k));
        set(row, segler.def(), "StGeld", 45.5);
        segler.insert(row);
        for (int r = 1; r <= races; ++r) {
            Row res(ergeb.def().fieldCount());
            set(res, ergeb.def(), "SSNr", key);
            set(res, ergeb.def(), "Wfx", r);
            set(res, ergeb.def(), "Wf", r);
            set(res, ergeb.def(), "Nat", QStringLiteral("GER"));
            set(res, ergeb.def(), "SNr", snr);
            set(res, ergeb.def(), "GesegRang", QString::number((e / 15 + r) % 140 + 1));
            set(res, ergeb.def(), "WfPkt", QStringLiteral("%1,0 ").arg((e / 15 + r) % 140 + 1));
            // About one row in fifty also gets a DNF code beside its place, for example entry 49
            // in race 1.
            if ((e + r) % 50 == 0)
                set(res, ergeb.def(), "DNF", QStringLiteral("DNF"));
            ergeb.insert(res);
        }
    }
    tx.commit();
    // Marked after the commit, so the module counts as changed and a later save writes it.
    dm.markModified();
}

double peakMemoryMiB()
{
    // On systems without /proc the file does not open, and the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double threadCpuSeconds()
{
    timespec now{};
    // This clock counts only the calling thread. Seconds and nanoseconds are joined, so 2 s and
    // 500,000,000 ns give 2.5.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace bench
