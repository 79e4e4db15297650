#pragma once

#include "scoring/core/Legend.h"

#include <QString>
#include <array>

namespace output {

using scoring::Language;

// The captions of every list in German and English: 119 numbered texts. Rows 44 (wind) and 45
// (course length) follow the regatta's units; the other rows are fixed.
class OutputLabels {
public:
    static constexpr int kCount = 119;
    static constexpr int kWindRow = 44;
    static constexpr int kCourseRow = 45;

    explicit OutputLabels(Language language = Language::German);
    // The captions of a regatta: its language ("Deutsch", "Englisch"; anything else is German) and
    // the units of its header (`Wind`: "3" or empty knots, "2" Beaufort, else m/s; `Bahn`: "2" or
    // empty sea miles, else kilometres).
    static OutputLabels forRegatta(const QString& language, const QString& windUnit, const QString& courseUnit);

    // The text of a row in the chosen language; an empty text for a number outside 0 ... 118.
    QString label(int number) const;
    QString label(int number, Language language) const;

    Language language() const { return m_language; }
    void setLanguage(Language language) { m_language = language; }
    bool english() const { return m_language == Language::English; }

    // Rewrites rows 44 and 45 from the units of the regatta header.
    void setUnits(const QString& windUnit, const QString& courseUnit);

    // "Englisch" gives English, everything else German.
    static Language languageOf(const QString& text);

private:
    Language m_language;
    QString m_wind[2];
    QString m_course[2];
};

} // namespace output
