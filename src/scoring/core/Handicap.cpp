/*
 * Turns finish texts into sailed seconds and sailed seconds into corrected seconds under four
 * handicap scoring types, and builds the messages for negative and capped times. sailedTime
 * subtracts the start that applies to the result type, correctedTimeValue computes the unrounded
 * float, and correctedTime rounds and bounds it. computeCorrectedTimesOf builds a HandicapInput
 * per entry from the entry, the series and the race settings, then stores the rounded time in the
 * entry's race result. When an explanation is kept, it also records the inputs and intermediate
 * factors. Both computeCorrectedTimes overloads share that template, and only the pointer one
 * records an explanation.
 */
#include "scoring/core/Handicap.h"

#include "scoring/core/EntryOrder.h"
#include "scoring/core/Explanation.h"
#include "scoring/core/Rounding.h"
#include "scoring/core/TimeText.h"

#include <charconv>
#include <cmath>

namespace scoring {

std::string classStartText(std::string_view startTimes, int race)
{
    std::string field(startTimes);
    // Races count from 1: race 2 gives end 16, and the text at 8 to 15. A field shorter than that
    // is padded so the slice exists, and missing starts read as 00:00:00.
    const std::size_t end = static_cast<std::size_t>(race) * 8;
    while (field.size() < end) {
        field += "00:00:00";
    }
    return field.substr(end - 8, 8);
}

SailedTime sailedTime(char resultType, std::string_view stoppedTime, std::string_view individualStart,
                      std::string_view classStartTimes, int race)
{
    if (isEmptyTimeText(stoppedTime)) {
        return {};
    }
    std::string start;
    // Any result type other than S, Z or U leaves the start empty.
    if (resultType == 'S') {
        start = std::string(individualStart);
    } else if (resultType == 'Z' || resultType == 'U') {
        start = classStartText(classStartTimes, race);
    }
    const TimeDifference difference = timeDifference(start, stoppedTime);
    // The negative flag is only passed on; showing negativeSailedTimeMessage is left to the
    // caller.
    return {secondsOfTimeText(difference.text), difference.negative};
}

Message negativeSailedTimeMessage()
{
    return {Message::Kind::NegativeSailedTime, Message::Severity::Error,
            "Die errechnete gesegelte Zeit hat einen negativen Wert!\r"
            "Die gesegelte Zeit wurde deshalb auf 00:00:00 gesetzt!\r\r"
            "Bitte überprüfen Sie die eingegebene Zielzeit des Seglers und\r"
            "die Startzeit bzw. den Zeitversatz für diese Klasse und Wettfahrt."};
}

int effectiveYardstick(int yardstick, int correction, bool individualCorrection)
{
    return individualCorrection ? yardstick + correction : yardstick;
}

namespace {

float hoursOf(int sailedSeconds)
{
    // Splitting into hours, minutes and seconds before converting keeps each part exact: 5025 s
    // gives 1 + 23/60 + 45/3600 = 1.39583 h.
    const int hours = sailedSeconds / 3600;
    const int minutes = sailedSeconds / 60 % 60;
    const int seconds = sailedSeconds % 60;
    return static_cast<float>(hours) + static_cast<float>(minutes) / 60.0f + static_cast<float>(seconds) / 3600.0f;
}

float schabrod(int sailedSeconds, const HandicapInput& in)
{
    const float h = hoursOf(sailedSeconds);
    const float k = currentFormulaFactor(sailedSeconds, in);
    // Example: 2 h, k = 1 and yardstick 110 give 200 / 110 = 1.818 h, or 6545.45 s. A yardstick or
    // k of 0 yields inf or NaN here, which correctedTime then handles.
    const float correctedHours = h * 100.0f / (k * static_cast<float>(in.yardstick));
    return correctedHours * 3600.0f;
}

// A whole number of seconds as text, however large (a float can exceed every integer type).
std::string wholeSecondsText(float value)
{
    if (std::isinf(value)) {
        return "unendlich";
    }
    char buffer[64];
    // Fixed format with precision 0 writes only the integer digits. The largest finite float has
    // 39 of them, which fits the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

} // namespace

float currentFormulaFactor(int sailedSeconds, const HandicapInput& in)
{
    const float length = in.courseLengthKm.value_or(0.0f);
    const float current = in.current.value_or(0.0f);
    // Without a course length there is nothing to correct for the current (and nothing to divide by).
    if (length == 0.0f) {
        return 1.0f;
    }
    // Example: 2 h sailed, F = 1, L = 10 km and C = 1 km/h give k = 1 - 0.2 × 1 = 0.8, which
    // lengthens the corrected time by 1 / 0.8.
    return 1.0f - (hoursOf(sailedSeconds) * in.currentFactor / length) * current;
}

float correctedTimeValue(char scoringType, int sailedSeconds, const HandicapInput& in)
{
    const float t = static_cast<float>(sailedSeconds);
    switch (scoringType) {
    case 'Y':
        // Example: 3600 s at yardstick 90 gives 4000 s, and at yardstick 110 gives 3272.7 s.
        return t / static_cast<float>(in.yardstick) * 100.0f;
    case 'I':
        return t * in.tmf;
    case 'G':
        // Time-on-distance subtracts an allowance for the course in nautical miles, so a fast boat
        // can end below 0.
        return t * in.plt - in.courseLengthNm.value_or(0.0f) * in.pld;
    case 'S':
        return schabrod(sailedSeconds, in);
    default:
        // Any other scoring type, such as K, has no corrected time and gives 0.
        return 0.0f;
    }
}

Message correctedTimeCapMessage(std::string_view secondsText, int race, std::string_view sailNumber)
{
    return {Message::Kind::CorrectedTimeCapped, Message::Severity::Warning,
            "Die Berechnete Zeit von  " + std::string(secondsText) + "  Sekunden " + "in der WF  " +
                std::to_string(race) + "  der Segel-Nr  " + std::string(sailNumber) + "  ergibt mehr als 99 Stunden. " +
                "\r" + "Die Stundenzahl der Berechneten Zeit darf nicht dreistellig sein!" + "\r" +
                "Die Berechnete Zeit vergrößert sich u. a. durch eine Yardstickzahl < 100." + "\r\r" +
                "Achtung, die Berechnete Zeit wird auf  99:59:59  begrenzt!"};
}

CorrectedTime correctedTime(char scoringType, int sailedSeconds, const HandicapInput& input, int race,
                            std::string_view sailNumber)
{
    // A boat without a sailed time has no corrected time: time-on-distance would otherwise give
    // it the negative allowance of the course alone.
    if (sailedSeconds <= 0) {
        return {0, std::nullopt};
    }
    // std::nearbyint uses the current rounding mode, which by default rounds halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    const float value = std::nearbyint(correctedTimeValue(scoringType, sailedSeconds, input));
    // A yardstick of 0 (after the individual correction) or a current as strong as the boat
    // divides by zero: a time as unusable as a too long one, capped the same way. Negative times
    // are bounded so that they can be stored.
    if (std::isnan(value)) {
        // NaN is checked first because it fails every comparison below, and converting it to int
        // is undefined.
        return {0, std::nullopt};
    }
    if (value > static_cast<float>(kMaxCorrectedSeconds)) {
        // Infinity also compares greater, so a division by zero with a positive time is capped
        // here, and its text reads "unendlich".
        return {kMaxCorrectedSeconds, correctedTimeCapMessage(wholeSecondsText(value), race, sailNumber)};
    }
    if (value < static_cast<float>(kMinCorrectedSeconds)) {
        return {kMinCorrectedSeconds, std::nullopt};
    }
    // Within the two bounds, so the value fits an int exactly.
    return {static_cast<int>(value), std::nullopt};
}

namespace {

template <class Entries>
void computeCorrectedTimesOf(Entries& entries, int race, const SeriesSettings& settings, std::vector<Message>& messages,
                             Explanation* explanation)
{
    // The race settings are looked up once, and all boats of the race share the course and
    // current.
    const RaceSettings& raceSettings = settings.race(race);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ScoringEntry& entry = entryAt(entries, i);
        HandicapInput input;
        // The correction is applied before the yardstick reaches any formula, so the explanation
        // shows the yardstick that was used.
        input.yardstick =
            effectiveYardstick(entry.yardstick, entry.yardstickCorrection, settings.individualYardstickCorrection);
        input.tmf = entry.tmf;
        input.plt = entry.plt;
        input.pld = entry.pld;
        input.courseLengthKm = raceSettings.courseLengthKm;
        input.courseLengthNm = raceSettings.courseLengthNm;
        input.current = raceSettings.current;
        input.currentFactor = settings.currentFactor;

        RaceResult& result = entry.race(race);
        CorrectedTime corrected =
            correctedTime(settings.rules.scoringType, result.sailedTime, input, race, entry.sailNumber);
        result.correctedTime = corrected.seconds;
        BoatExplanation* explained = explanation != nullptr ? explanation->of(entry) : nullptr;
        // Steps are recorded only for boats with a sailed time, matching correctedTime, which
        // gives such a boat no corrected time.
        if (RaceStep* step = explained != nullptr ? explained->race(race) : nullptr;
            step != nullptr && result.sailedTime > 0) {
            HandicapStep& h = step->handicap.emplace();
            h.scoringType = settings.rules.scoringType;
            h.sailedSeconds = result.sailedTime;
            h.yardstick = input.yardstick;
            h.tmf = input.tmf;
            h.plt = input.plt;
            h.pld = input.pld;
            h.courseLengthKm = input.courseLengthKm;
            h.courseLengthNm = input.courseLengthNm;
            h.current = input.current;
            h.currentFactor = input.currentFactor;
            h.currentK = currentFormulaFactor(result.sailedTime, input);
            // Recomputed from the same inputs, so it equals the value correctedTime rounded.
            h.unrounded = correctedTimeValue(settings.rules.scoringType, result.sailedTime, input);
            h.corrected = corrected.seconds;
            h.capped = corrected.warning.has_value();
        }
        if (corrected.warning) {
            // Each capped boat adds its own warning, in the order of the entries.
            messages.push_back(std::move(*corrected.warning));
        }
    }
}

} // namespace

void computeCorrectedTimes(std::vector<ScoringEntry>& entries, int race, const SeriesSettings& settings,
                           std::vector<Message>& messages)
{
    computeCorrectedTimesOf(entries, race, settings, messages, nullptr);
}

void computeCorrectedTimes(std::vector<ScoringEntry*>& entries, int race, const SeriesSettings& settings,
                           std::vector<Message>& messages, Explanation* explanation)
{
    computeCorrectedTimesOf(entries, race, settings, messages, explanation);
}

} // namespace scoring
