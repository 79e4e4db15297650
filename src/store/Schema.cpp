/*
 * Builds each table's definition once, on first use, from the field lists in SchemaFields.h: a
 * name, the fields in list order, the key fields and a list of name pairs. Each accessor returns a
 * reference to a function-local static. Every caller therefore shares one definition that lives
 * until the program ends, and the first build is thread-safe.
 */
#include "Schema.h"

#include "SchemaFields.h"

namespace store::schema {

namespace {

// N is deduced from the std::array, so one template serves lists of any length. The names are
// ASCII, which fromLatin1 turns into QString unchanged.
template <size_t N> std::vector<FieldDef> fieldsOf(const std::array<FieldSpec, N>& specs)
{
    std::vector<FieldDef> fields;
    fields.reserve(N);
    for (const FieldSpec& f : specs)
        fields.push_back({QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size())), f.type, f.width});
    return fields;
}

} // namespace

const TableDef& regatta()
{
    // No key fields and no name pairs, so Table::findKey never finds a row of this table by key.
    static const TableDef def{
        QStringLiteral("Regatta"),
        fieldsOf(kRegattaFields),
        {},
        {},
    };
    return def;
}

const TableDef& klassen()
{
    static const TableDef def{
        QStringLiteral("Klassen"),
        fieldsOf(kKlassenFields),
        {QStringLiteral("KlNr")},
        {},
    };
    return def;
}

const TableDef& segler()
{
    // Keyed by SSNr, the first field. Segler and Ergeb are the only tables given name pairs.
    static const TableDef def{
        QStringLiteral("Segler"),
        fieldsOf(kSeglerFields),
        {QStringLiteral("SSNr")},
        {{QStringLiteral("PKl"), QStringLiteral("PKl")},
         {QStringLiteral("YACHTNAME"), QStringLiteral("YachtName")},
         {QStringLiteral("SONSTIGES"), QStringLiteral("Sonstiges")},
         {QStringLiteral("COUNT"), QStringLiteral("Count")},
         {QStringLiteral("GESEGRG"), QStringLiteral("GesegRg")},
         {QStringLiteral("SORT"), QStringLiteral("Sort")}},
    };
    return def;
}

const TableDef& ergeb()
{
    // Keyed by two fields, SSNr then Wfx. Table keeps their field indices in this order, and a key
    // lookup needs both values in it.
    static const TableDef def{
        QStringLiteral("Ergeb"),
        fieldsOf(kErgebFields),
        {QStringLiteral("SSNr"), QStringLiteral("Wfx")},
        {{QStringLiteral("Wf"), QStringLiteral("Wf")}},
    };
    return def;
}

const TableDef& wf()
{
    static const TableDef def{
        QStringLiteral("Wf"),
        fieldsOf(kWfFields),
        {QStringLiteral("KlWf")},
        {},
    };
    return def;
}

const TableDef& crew()
{
    static const TableDef def{
        QStringLiteral("Crew"),
        fieldsOf(kCrewFields),
        {QStringLiteral("SSNr")},
        {},
    };
    return def;
}

const TableDef& stamm()
{
    static const TableDef def{
        QStringLiteral("Stamm"),
        fieldsOf(kStammFields),
        {},
        {},
    };
    return def;
}

const TableDef& clubs()
{
    static const TableDef def{
        QStringLiteral("Clubs"),
        fieldsOf(kClubsFields),
        {QStringLiteral("ClubIndex")},
        {},
    };
    return def;
}

const TableDef& boote()
{
    static const TableDef def{
        QStringLiteral("Boote"),
        fieldsOf(kBooteFields),
        {QStringLiteral("BootIndex")},
        {},
    };
    return def;
}

} // namespace store::schema
