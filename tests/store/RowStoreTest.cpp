#include "store/RowStore.h"

#include "store/Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace store;

namespace {

TableDef oneOfEach()
{
    TableDef def;
    def.name = QStringLiteral("T");
    def.fields = {{QStringLiteral("Txt"), FieldType::Text, 8},
                  {QStringLiteral("Num"), FieldType::Int16, 0},
                  {QStringLiteral("Flag"), FieldType::Bool, 0},
                  {QStringLiteral("Real"), FieldType::Float, 0}};
    return def;
}

struct Case {
    const char* what;
    int field;
    QVariant value;
};

// Every value a caller may hand over, also those that do not have their field's usual type.
std::vector<Case> cases()
{
    return {
        {"empty text field", 0, QVariant()},
        {"text", 0, QVariant(QStringLiteral("Abc"))},
        {"empty text", 0, QVariant(QString(QLatin1String("")))},
        {"null text", 0, QVariant(QString())},
        {"number in a text field", 0, QVariant(12)},
        {"empty number field", 1, QVariant()},
        {"number", 1, QVariant(-32768)},
        {"number outside the field", 1, QVariant(70000)},
        {"number as text", 1, QVariant(QStringLiteral("3"))},
        {"smallest int", 1, QVariant(INT32_MIN)},
        {"next to smallest int", 1, QVariant(INT32_MIN + 1)},
        {"long long", 1, QVariant(5LL)},
        {"flag true", 2, QVariant(true)},
        {"flag false", 2, QVariant(false)},
        {"flag as number", 2, QVariant(1)},
        {"empty real field", 3, QVariant()},
        {"real", 3, QVariant(2.5)},
        {"real as text", 3, QVariant(QStringLiteral("2,5"))},
        {"not a number", 3, QVariant(std::nan(""))},
    };
}

} // namespace

// A value reads back exactly as it was given (type and value), and stored values order as the
// values themselves do.
TEST(RowStore, HoldsEveryValueExactlyAndOrdersAsTheValues)
{
    const TableDef def = oneOfEach();
    RowStore store(def);
    const std::vector<Case> all = cases();
    std::vector<int> places;
    for (const Case& c : all) {
        const int slot = store.add();
        places.push_back(slot);
        store.set(slot, c.field, c.value);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        const QVariant back = store.value(places[i], c.field);
        EXPECT_EQ(back.typeId(), c.value.typeId()) << c.what;
        EXPECT_EQ(back.isNull(), c.value.isNull()) << c.what;
        if (c.value.typeId() == QMetaType::Double && std::isnan(c.value.toDouble()))
            EXPECT_TRUE(std::isnan(back.toDouble())) << c.what;
        else
            EXPECT_EQ(back, c.value) << c.what;
        EXPECT_EQ(store.isEmpty(places[i], c.field), !c.value.isValid()) << c.what;
        for (size_t j = 0; j < all.size(); ++j) {
            if (all[j].field != c.field)
                continue;
            const FieldType type = def.fields[static_cast<size_t>(c.field)].type;
            EXPECT_EQ(store.compare(places[i], places[j], c.field), compareValues(c.value, all[j].value, type))
                << c.what << " / " << all[j].what;
            EXPECT_EQ(store.compareTo(places[i], c.field, all[j].value), compareValues(c.value, all[j].value, type))
                << c.what << " / " << all[j].what;
        }
    }
    // A released slot is taken again empty, and a value given anew replaces the odd one.
    store.release(places[4]);
    const int again = store.add();
    EXPECT_EQ(again, places[4]);
    EXPECT_TRUE(store.isEmpty(again, 0));
    store.set(places[8], 1, QVariant(7));
    EXPECT_EQ(store.value(places[8], 1), QVariant(7));
}

// Rows given with values of other types keep them in memory as they were given, while the file
// holds what SQLite made of them; reading the file again gives the file's values.
TEST(RowStore, TableKeepsOddValuesUntilReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.db"));
    const TableDef def = oneOfEach();
    Table table(def);
    table.create(path);
    const RowId id = table.insert({QVariant(QStringLiteral("x")), QVariant(QStringLiteral("3")), QVariant(true),
                                   QVariant(QStringLiteral("2.5"))});
    EXPECT_EQ(table.value(id, 1), QVariant(QStringLiteral("3")));
    EXPECT_EQ((*table.row(id))[1], QVariant(QStringLiteral("3")));
    table.close();
    table.open(path);
    const RowId read = table.rows().begin()->first;
    EXPECT_EQ(table.value(read, 1), QVariant(3));
    EXPECT_EQ(table.value(read, 3), QVariant(2.5));
}
