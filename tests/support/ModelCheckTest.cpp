#include "ModelCheck.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A table of rows that can be broken in the two ways table models usually are.
class Rows : public QAbstractTableModel {
public:
    QList<int> values{10, 20, 30};
    bool childrenEverywhere = false; // forgets that a table's cells have no children

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() && !childrenEverywhere ? 0 : static_cast<int>(values.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(values.at(index.row()) + index.column()) : QVariant();
    }

    // Announces the removal of the first row but keeps it.
    void removeRowWithoutRemoving()
    {
        beginRemoveRows({}, 0, 0);
        endRemoveRows();
    }
    void removeFirstRow()
    {
        beginRemoveRows({}, 0, 0);
        values.removeFirst();
        endRemoveRows();
    }
};

} // namespace

// A fault the tester finds fails the test, whether the model is broken from the start or a change
// breaks it later; a sound model and its sound changes pass, and other warnings are left alone.
TEST(ModelCheckTest, FaultsOfTheModelFailTheTest)
{
    struct Case {
        const char* name;
        std::function<void(Rows&)> breakBefore;
        std::function<void(Rows&)> change;
    };
    const Case cases[] = {
        {"children everywhere", [](Rows& m) { m.childrenEverywhere = true; }, [](Rows&) {}},
        {"a removal that keeps the row", [](Rows&) {}, [](Rows& m) { m.removeRowWithoutRemoving(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows model;
        c.breakBefore(model);
        EXPECT_NONFATAL_FAILURE(
            {
                testsupport::ModelCheck check(&model);
                c.change(model);
            },
            "model check: FAIL!");
    }

    Rows sound;
    testsupport::ModelCheck check(&sound);
    {
        testsupport::ModelCheck second(&sound);
        sound.removeFirstRow();
    }
    sound.removeFirstRow();
    qWarning("a warning from elsewhere passes through");
    EXPECT_EQ(sound.values, QList<int>{30});
}
