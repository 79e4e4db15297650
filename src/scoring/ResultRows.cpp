/*
 * Collects the rows of the Ergeb table that belong to loaded entries, and records the texts held
 * in the fields a run writes. resultRowsOf maps each row's key text through entryOf to an entry
 * index and keeps only race numbers 1 to kRaces. It chooses between key lookups and a full scan by
 * the size of the table. WrittenTexts::capture stores the current texts of those fields as single
 * bytes at fixed offsets in one buffer.
 */
#include "scoring/ResultRows.h"

#include "scoring/core/ScoringEntry.h"
#include "store/Fields.h"

#include <algorithm>

namespace scoring {

// This order fixes which kOffsets and kWidths slot each field uses in capture.
std::array<int, WrittenTexts::Count> WrittenTexts::fields()
{
    return {store::field::ergeb::BerechRang, store::field::ergeb::GesegZeit, store::field::ergeb::BerechZeit,
            store::field::ergeb::WfPkt, store::field::ergeb::PKlGr};
}

// Ensures the last field's slot fits in chars, so capture's writes at kOffsets[f] + i stay inside
// it.
static_assert(WrittenTexts::kOffsets[WrittenTexts::Count - 1] + WrittenTexts::kWidths[WrittenTexts::Count - 1] <=
              sizeof(WrittenTexts::chars));

void WrittenTexts::capture(const store::StoredRow& row, const std::array<int, Count>& fields)
{
    // known stays false on any early return: a text too long for its slot, a field with no stored
    // text, or a character at or above 0x80. An empty field is recorded as length -1 and can still
    // be known.
    known = false;
    for (size_t f = 0; f < fields.size(); ++f) {
        if (row.isEmpty(fields[f])) {
            length[f] = -1;
            continue;
        }
        const QString* text = row.text(fields[f]);
        if (!text || static_cast<size_t>(text->size()) > kWidths[f])
            return;
        const QChar* c = text->constData();
        const auto size = static_cast<size_t>(text->size());
        char16_t all = 0;
        // OR-ing all code units lets one test after the loop decide whether the whole text is
        // ASCII. The bytes are written before that test, so a rejected text can leave partial
        // bytes behind while known is false.
        for (size_t i = 0; i < size; ++i) {
            all |= c[i].unicode();
            chars[kOffsets[f] + i] = static_cast<char>(c[i].unicode());
        }
        if (all >= 0x80)
            return;
        length[f] = static_cast<std::int8_t>(size);
    }
    known = true;
}

std::vector<ResultRow> resultRowsOf(const store::Table& ergeb, const QHash<QString, size_t>& entryOf)
{
    const auto keyField = static_cast<size_t>(store::field::ergeb::SSNr);
    const auto wfxField = static_cast<size_t>(store::field::ergeb::Wfx);
    std::vector<ResultRow> found;
    const auto lookups = static_cast<size_t>(entryOf.size()) * kRaces;
    // When the lookups, entries times kRaces, are fewer than half the row count, key finds are
    // used instead of a scan. For example, 150 lookups go by key in a table of 301 rows or more,
    // and a table of 300 rows is scanned.
    if (lookups * 2 < static_cast<size_t>(ergeb.rowCount())) {
        // Each (key, race key) pair names at most one row.
        found.reserve(lookups);
        store::Row key(2);
        for (auto it = entryOf.constBegin(); it != entryOf.constEnd(); ++it) {
            key[0] = it.key();
            for (int wfx = 1; wfx <= kRaces; ++wfx) {
                key[1] = wfx;
                if (const auto id = ergeb.findKey(key))
                    found.push_back({*id, store::StoredRow(ergeb, *id), static_cast<std::uint32_t>(it.value()), wfx});
            }
        }
        // Sorting by id puts the found rows in id order instead of hash order.
        std::sort(found.begin(), found.end(), [](const ResultRow& a, const ResultRow& b) { return a.id < b.id; });
        return found;
    }
    found.reserve(std::min(lookups, static_cast<size_t>(ergeb.rowCount())));
    // The rows of an entry mostly follow each other, and a table keeps equal texts of a field
    // once: a key held at the place of the key before is that key, without a comparison.
    const QString* lastKey = nullptr;
    auto last = entryOf.constEnd();
    QString converted;
    ergeb.forEachId([&](store::RowId id) {
        int wfx = 0;
        // The race number is read as an integer where it is stored as one, and converted from the
        // value otherwise.
        if (!ergeb.integer(id, static_cast<int>(wfxField), wfx))
            wfx = integerOfValue(ergeb.value(id, static_cast<int>(wfxField)));
        if (wfx < 1 || wfx > kRaces)
            return;
        const QString* key = ergeb.text(id, static_cast<int>(keyField));
        // A row with no stored text converts its value and resets lastKey, so the next row looks
        // its key up again.
        if (!key) {
            converted = ergeb.value(id, static_cast<int>(keyField)).toString();
            last = entryOf.constFind(converted);
            lastKey = nullptr; // a converted text has no place to compare
        } else if (key != lastKey) {
            last = entryOf.constFind(*key);
            lastKey = key;
        }
        // Rows whose key belongs to no loaded entry are skipped.
        if (last != entryOf.constEnd())
            found.push_back({id, store::StoredRow(ergeb, id), static_cast<std::uint32_t>(*last), wfx});
    });
    return found;
}

} // namespace scoring
