#include "Table.h"

namespace store {

Transaction::Transaction(std::vector<Table*> tables)
    : m_tables(std::move(tables))
{
    std::erase_if(m_tables, [](Table* t) { return t == nullptr || !t->isOpen(); });
    for (Table* table : m_tables)
        table->begin();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    for (Table* table : m_tables) {
        try {
            table->rollback();
        } catch (...) {
            // the file stays as SQLite left it; its journal restores it on the next open
        }
    }
}

void Transaction::commit()
{
    for (Table* table : m_tables)
        table->commit();
    m_done = true;
}

} // namespace store
