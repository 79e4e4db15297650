#pragma once

#include <QString>
#include <QStringList>

namespace entry::classcodes {

// The pick lists of the class editor with their one-letter codes, by position.
QStringList scoringTypes();            // W_Art texts
QString scoringTypeCode(int position); // Wert_Art
QStringList resultTypes();             // E_Art texts (the last one empty)
QString resultTypeCode(int position);  // Erg_Art; empty for the empty entry
QStringList pointSystems();            // "LPS", "BPS"
int scoringTypePosition(const QString& text);
int resultTypePosition(const QString& text);

inline const QString kKangaroo = QStringLiteral("Känguruh-Start");

} // namespace entry::classcodes
