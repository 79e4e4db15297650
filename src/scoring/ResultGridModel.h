#pragma once

#include "scoring/ClassRun.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace scoring {

// What the result grid shows besides the run: the options of the regatta and the details
// switches of the class (bits of WeDetails).
struct GridOptions {
    bool countryCodes = false;         // Regatta.Land
    bool yachtNames = false;           // Regatta.YachtNa_SNr
    bool individualCorrection = false; // Regatta.IndYstK
    int details = 0;                   // 1 club, 2 boat/handicap, 4 sailed time, 8 corrected time
};

// The result grid StrGridE of the Wertung tab: two heading rows, then the entries in final order.
// The first three columns stay fixed while scrolling.
class ResultGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFixedRows = 2;
    static constexpr int kFixedColumns = 3;

    explicit ResultGridModel(QObject* parent = nullptr);

    // An empty grid of four columns and three rows.
    void clear();
    void show(const ClassRun& run, const GridOptions& options);
    bool isEmpty() const { return m_entries.empty(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The text of a cell (heading rows included).
    QString cell(int row, int column) const;

private:
    enum class Kind {
        Rank,
        Nat,
        SailNumber,
        Yacht,
        Helmsman,
        Club,
        Boat,
        Tmf,
        Gph,
        Plt,
        Pld,
        Yardstick,
        RaceRank,
        RaceSailed,
        RaceCorrected,
        RacePoints,
        Total,
        RankingList,
    };
    struct Column {
        Kind kind;
        QString top;
        QString heading;
        int race = 0;
    };

    QString entryCell(const ScoringEntry& entry, const Column& column) const;

    std::vector<Column> m_columns;
    std::vector<ScoringEntry> m_entries;
    SeriesSettings m_settings;
    GridOptions m_options;
};

} // namespace scoring
