#pragma once

#include "Filter.h"
#include "Table.h"

#include <QObject>
#include <functional>
#include <vector>

namespace store {

class View;

// The record events of a view. A "before" handler refuses the operation by returning false; the
// row then stays in its edit or insert state with the user's input (or is not deleted). Handlers
// run in the order they were added.
struct ViewEvents {
    using Check = std::function<bool(View&)>;
    using Notify = std::function<void(View&)>;
    using FieldCheck = std::function<bool(View&, int field)>;

    std::vector<Check> beforeInsert;
    std::vector<Notify> afterInsert;
    std::vector<Notify> newRecord; // defaults of a fresh row
    std::vector<Check> beforeEdit;
    std::vector<Notify> afterEdit;
    std::vector<Check> beforePost;
    std::vector<Notify> afterPost;
    std::vector<Notify> afterCancel;
    std::vector<Check> beforeDelete;
    std::vector<Notify> afterDelete;
    std::vector<Check> beforeScroll;
    std::vector<Notify> afterScroll;
    std::vector<Notify> afterOpen;
    std::vector<Notify> afterClose;
    std::vector<FieldCheck> fieldChange; // after a field of the edit buffer was set
};

// A cursor over a table with its own current row, order (primary key or a named index), filter,
// master link and edit state. Several views share one table without disturbing each other.
class View : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    // Order, filter and filtered state, to put back after a walk through all rows.
    struct Settings {
        QString indexName;
        QString filter;
        bool filtered = false;
    };

    View(QString name, Table& table, Qt::CaseSensitivity filterCase = Qt::CaseSensitive);

    const QString& name() const { return m_name; }
    Table& table() { return m_table; }
    const Table& table() const { return m_table; }
    const TableDef& def() const { return m_table.def(); }
    ViewEvents& events() { return m_events; }

    // Opening needs an open table. Closing cancels a pending edit.
    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    void setIndexName(const QString& name);
    const QString& indexName() const { return m_indexName; }
    // Throws StoreError for a malformed filter text; the old filter stays then.
    void setFilter(const QString& text);
    const QString& filterText() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    Settings settings() const { return {m_indexName, m_filterText, m_filtered}; }
    void restore(const Settings& settings);
    // Filter text and switch in one go; an empty text switches the filter off.
    void applyFilter(const QString& text);

    // Master-detail link: while active, the view shows only rows whose field equals the master's
    // current value of the same field.
    void setMaster(View* master, const QString& field);
    void setMasterLinkActive(bool active);
    bool masterLinkActive() const { return m_masterActive && m_master != nullptr; }

    // Navigation in view order.
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    bool first();
    bool last();
    bool next(); // sets eof on the last row
    bool prior();
    bool moveTo(int position); // 0-based
    int position() const;      // -1 without a current row
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool hasCurrent() const;
    RowId currentId() const { return m_current; }
    // The rows in view order (order, filter and master link applied), for walks that write
    // through the table without moving the cursor.
    const std::vector<RowId>& rowIds() const { return rows(); }
    // Finds the first row in view order whose field equals value.
    bool locate(const QString& field, const QVariant& value, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // Positions on the row with these primary-key values, if the view shows it.
    bool findKey(const Row& keyValues);
    bool gotoRow(RowId id);

    // Field access: the edit buffer while editing, else the current row.
    int fieldIndex(const QString& field) const; // throws for an unknown field
    QVariant value(int field) const;
    QVariant value(const QString& field) const { return value(fieldIndex(field)); }
    QString text(const QString& field) const { return value(field).toString(); }
    int integer(const QString& field) const { return value(field).toInt(); }
    double real(const QString& field) const { return value(field).toDouble(); }
    bool boolean(const QString& field) const { return value(field).toBool(); }
    bool isNull(const QString& field) const { return !value(field).isValid(); }
    const Row& currentRow() const;

    // Sets a field of the edit buffer; throws StoreError outside the edit state or for a value
    // that does not fit. Returns false when a field-change rule refused the value.
    bool setValue(int field, const QVariant& value);
    bool setValue(const QString& field, const QVariant& value) { return setValue(fieldIndex(field), value); }
    // Fields set since edit or insert began.
    bool isModified(const QString& field) const;

    // Editing. Each returns false when a rule refused; store failures throw StoreError.
    bool edit();
    bool insert();
    bool append() { return insert(); }
    bool post();
    void cancel();
    // Called by a before-post rule that refuses: the refused input is dropped with the store, so
    // the row shows its stored values again instead of keeping a value that would be asked about
    // again at the next store.
    void cancelAfterRefusal() { m_cancelRefused = true; }
    bool remove();
    // Posts when editing; true when nothing is pending afterwards.
    bool postIfEditing();

    // While controls are disabled, views do not notify their widgets (long walks through a table).
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Position and settings kept and put back, also when the scope is left by an exception.
    class Keeper {
    public:
        explicit Keeper(View& view, bool keepPosition = true);
        ~Keeper();
        Keeper(const Keeper&) = delete;
        Keeper& operator=(const Keeper&) = delete;

    private:
        View& m_view;
        Settings m_settings;
        RowId m_row;
        bool m_keepPosition;
        bool m_masterActive;
    };

signals:
    // Rows, order or the current row changed (for table models and data-aware widgets).
    void changed();

private:
    const std::vector<RowId>& rows() const;
    bool visible(RowId id) const;
    void followMaster();
    void notifyDetails();
    int search(RowId id) const;
    bool scrollTo(int position);
    bool runChecks(const std::vector<ViewEvents::Check>& checks);
    void runNotify(const std::vector<ViewEvents::Notify>& notes);
    void notify();
    void requireEditing() const;

    QString m_name;
    Table& m_table;
    Qt::CaseSensitivity m_filterCase;
    ViewEvents m_events;
    State m_state = State::Inactive;
    QString m_indexName;
    QString m_filterText;
    Filter m_filter;
    bool m_filtered = false;
    View* m_master = nullptr;
    std::vector<View*> m_details;
    int m_masterField = -1;
    int m_detailField = -1;
    bool m_masterActive = true;
    RowId m_current = -1;
    mutable int m_pos = -1;
    bool m_eof = true;
    bool m_cancelRefused = false;
    bool m_bof = true;
    Row m_buffer;
    std::vector<bool> m_modified;
    int m_controlsDisabled = 0;

    mutable std::vector<RowId> m_rows;
    mutable unsigned long long m_rowsVersion = ~0ULL;
    mutable QVariant m_rowsMasterValue;
    mutable bool m_rowsValid = false;
};

} // namespace store
