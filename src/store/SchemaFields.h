/*
 * Declares every table's fields as compile-time data: a name, a type and, for a text, its width in
 * characters. Four small constexpr makers fill in FieldSpec, so each list entry reads as one call.
 * std::array deduces each list's element type and length from its entries. A spec's position in
 * its list is the field's index, the same index that rows and column stores use. Inserting or
 * moving an entry therefore renumbers every field after it.
 */
#pragma once

#include "TableDef.h"

#include <array>
#include <string_view>

namespace store::schema {

// One field as the schema declares it; the table definitions (Schema.h) and the typed field
// constants (Fields.h) are both made from these lists, so they cannot disagree.
struct FieldSpec {
    // A view of a string literal, so the specs can live in constexpr arrays. fieldsOf reads it as
    // Latin-1 when the table definitions are built.
    std::string_view name;
    // Every entry in the lists below comes from one of the four makers, so only Text, Int16, Bool
    // and Float occur.
    FieldType type;
    // The width bounds the texts RowStore::setUtf8 takes while a file is read.
    int width; // characters of a text field; 0 for the other types
};

// A text field of width characters; for example, text("Nat", 3) gives a three-character field.
constexpr FieldSpec text(std::string_view name, int width)
{
    return {name, FieldType::Text, width};
}
// A whole-number field. RowStore keeps each value in four bytes whatever the type's name says.
constexpr FieldSpec int16(std::string_view name)
{
    return {name, FieldType::Int16, 0};
}
// A flag field, kept by RowStore like a number, in four bytes.
constexpr FieldSpec boolean(std::string_view name)
{
    return {name, FieldType::Bool, 0};
}
// A real field of type Float; RowStore keeps its values as eight-byte doubles.
constexpr FieldSpec real(std::string_view name)
{
    return {name, FieldType::Float, 0};
}

// The fields of each table in the order they are created.
inline constexpr std::array kRegattaFields{
    text("RegName", 40),      text("RegDatum", 18),   text("WfLeiter", 30),      boolean("Schiedsrichter"),
    text("SchiedsrName", 30), boolean("Land"),        text("LastLK", 3),         boolean("YachtNa_SNr"),
    boolean("YNameListe"),    boolean("IndYstK"),     boolean("JGLang"),         int16("KombiWert"),
    boolean("CheckIn"),       boolean("MeldeKarte"),  boolean("SegelAnw"),       text("Wind", 1),
    text("Bahn", 1),          text("NamenStrukt", 1), boolean("NamenNeben"),     boolean("MarginsErweit"),
    real("TopMargin"),        real("BottomMargin"),   boolean("Grafik"),         text("GrafikName", 30),
    text("GrafikForm", 1),    int16("GrupArt"),       int16("GrupZahl"),         int16("GrupPaare"),
    int16("GrupGoldZahl"),    int16("GrupGoldKlNr"),  int16("GrupSilberKlNr"),   boolean("GrupWfn"),
    boolean("DSV"),           text("Sprache", 8),     boolean("HTM_KopfErweit"), boolean("HTM_Club"),
    boolean("HTM_ErgKl"),     boolean("HTM_Veranst"), boolean("HTM_WFLTR"),      boolean("HTM_Jury"),
    boolean("HTM_PktSyst"),   boolean("HTM_WertArt"), int16("ReserveS"),         boolean("ResB"),
    boolean("ResB1"),         boolean("ResB2"),       boolean("ResB3"),          boolean("ResB4"),
    boolean("ResB5"),         boolean("ResB6"),       text("ResA1", 1),          text("ResA5", 5),
    text("ResA20", 20),       text("RegBemerk", 250)};
// The first field, KlNr, a whole number, is the key in Schema.cpp, so field index 0 holds the key.
inline constexpr std::array kKlassenFields{
    int16("KlNr"),          text("KlName", 25),    text("Wert_Art", 1),   text("W_Art", 25),   text("Erg_Art", 1),
    text("E_Art", 15),      text("Pkt_System", 3), boolean("RL_Wert"),    real("Q_Fakt"),      text("Msch_St", 1),
    boolean("Jahrgang"),    text("Kl_Art", 1),     boolean("GR_Wert"),    int16("Anz_Segler"), text("ZtVersatz", 30),
    text("StartZeit", 120), text("Gewert_Ok", 1),  text("Gewert_Wf", 15), int16("Anz_Strei"),  boolean("PrimWert"),
    int16("Erg_Status"),    int16("DrProtokoll"),  int16("WeDetails"),    boolean("ReserveB"), int16("ReserveS"),
    real("ReserveF"),       text("ReserveA5", 5),  text("KlHinweis", 250)};
// One entry per line. The first field, SSNr, is a 22-character text and the table's key. Several
// names recur in other tables with other widths: SSNr is 22 characters here but 10 in Stamm, so a
// value copied between the two can exceed the target's width.
inline constexpr std::array kSeglerFields{text("SSNr", 22),
                                          int16("LNr"),
                                          text("Nat", 3),
                                          text("SNr", 10),
                                          text("YachtName", 16),
                                          text("StmName", 20),
                                          text("StmVName", 15),
                                          text("StmJG", 2),
                                          text("StmJGL", 8),
                                          text("StmClub", 8),
                                          text("StmDSV", 5),
                                          text("VschName", 20),
                                          text("VschVName", 15),
                                          text("VschJG", 2),
                                          text("VschJGL", 8),
                                          text("VschClub", 8),
                                          text("VschDSV", 5),
                                          text("Vsch2Name", 20),
                                          text("Vsch2VName", 15),
                                          text("Vsch2JG", 2),
                                          text("Vsch2JGL", 8),
                                          text("Vsch2Club", 8),
                                          text("Vsch2DSV", 5),
                                          text("Boot", 30),
                                          text("Ystck", 3),
                                          text("YstckK", 2),
                                          text("YKGrund", 16),
                                          real("ILC"),
                                          real("GPH"),
                                          real("PLT"),
                                          real("PLD"),
                                          text("PKl", 2),
                                          text("SavePKl", 2),
                                          text("SK1", 2),
                                          text("SK2", 2),
                                          text("SK3", 2),
                                          text("SK4", 2),
                                          text("SK5", 2),
                                          int16("QualRg"),
                                          text("Gruppe", 1),
                                          real("StGeld"),
                                          text("ZArt", 1),
                                          boolean("MeldeKarte"),
                                          boolean("SegelAnw"),
                                          boolean("CheckIn"),
                                          int16("Count"),
                                          text("BerechRg", 3),
                                          text("GesegRg", 3),
                                          text("GestopZt", 8),
                                          text("GesegZt", 8),
                                          text("Tage", 1),
                                          text("StartZt", 8),
                                          text("ZielZt", 8),
                                          text("BerechZt", 8),
                                          text("WfPk", 5),
                                          text("WiedGutPk", 5),
                                          text("DNF", 3),
                                          int16("GesamtRg"),
                                          text("GesamtPk", 5),
                                          text("RLPk", 6),
                                          text("Sort", 20),
                                          text("StmStrasse", 30),
                                          text("StmPLZOrt", 30),
                                          text("StmTel", 16),
                                          text("StmEMail", 35),
                                          text("Sonstiges", 12),
                                          text("Reserve", 5),
                                          boolean("ReserveB"),
                                          int16("ReserveS")};
// Keyed by SSNr and Wfx, the first two fields. SSNr has the same width of 22 as in Segler, and Wf,
// the third field, appears in Ergeb's name pairs.
inline constexpr std::array kErgebFields{
    text("SSNr", 22),     int16("Wfx"),          int16("Wf"),           text("Nat", 3),       text("SNr", 10),
    text("GesegRang", 3), text("BerechRang", 3), text("GestopZeit", 8), text("GesegZeit", 8), text("Tage", 1),
    text("StartZeit", 8), text("ZielZeit", 8),   text("BerechZeit", 8), text("WfPkt", 9),     text("WiedgutPkt", 5),
    text("DNF", 3),       text("PKlGr", 2),      text("Reserve", 8),    int16("ReserveS")};
// Every field is a text, including KlNr and WfNr. These are two-character texts here, while
// Klassen's KlNr is a whole number. The key is the six-character KlWf.
inline constexpr std::array kWfFields{
    text("KlWf", 6),        text("KlNr", 2),         text("WfNr", 2),        text("WfArt", 11),
    text("StartDatum", 10), text("WfStart", 5),      text("EndeDatum", 10),  text("ZielErster", 5),
    text("WfEnde", 5),      text("WindStaerke", 5),  text("WindSt", 5),      text("WindStKmh", 5),
    text("WindStKn", 5),    text("WindRichtung", 5), text("BahnLaenge", 6),  text("BahnL", 6),
    text("StromG", 5),      text("MGeschw", 5),      text("SegGemeldet", 3), text("SegGestartet", 3),
    text("SegGezeitet", 3), text("PkDnf", 5),        text("PkDna", 5),       text("PkDns", 5),
    text("Reserve", 5),     text("WfBemerkung", 250)};
// Keyed by SSNr, 22 characters as in Segler. The remaining fields form three groups, numbered 4 to
// 6, of the same six names. Their widths (20, 15, 2, 8, 8, 5) match Segler's Stm group.
inline constexpr std::array kCrewFields{
    text("SSNr", 22),     text("Crew4Name", 20), text("Crew4VName", 15), text("Crew4JG", 2),     text("Crew4JGL", 8),
    text("Crew4Club", 8), text("Crew4DSV", 5),   text("Crew5Name", 20),  text("Crew5VName", 15), text("Crew5JG", 2),
    text("Crew5JGL", 8),  text("Crew5Club", 8),  text("Crew5DSV", 5),    text("Crew6Name", 20),  text("Crew6VName", 15),
    text("Crew6JG", 2),   text("Crew6JGL", 8),   text("Crew6Club", 8),   text("Crew6DSV", 5)};
// No key in Schema.cpp. SSNr is 10 characters here, not 22 as in Segler, and GPH comes before ILC
// where Segler has ILC first. Fields with the same name therefore sit at different indices in the
// two tables.
inline constexpr std::array kStammFields{
    text("IndName", 35),   text("StmName", 20),    text("StmVName", 15),   text("SSNr", 10),
    text("Nat", 3),        text("SNr", 10),        text("YachtName", 16),  text("StmJG", 2),
    text("StmJGL", 8),     text("StmClub", 8),     text("StmDSV", 5),      text("VschName", 20),
    text("VschVName", 15), text("VschJG", 2),      text("VschJGL", 8),     text("VschClub", 8),
    text("VschDSV", 5),    text("Vsch2Name", 20),  text("Vsch2VName", 15), text("Vsch2JG", 2),
    text("Vsch2JGL", 8),   text("Vsch2Club", 8),   text("Vsch2DSV", 5),    text("Boot", 30),
    text("Ystck", 3),      text("YstckK", 2),      text("YKGrund", 16),    real("GPH"),
    real("ILC"),           text("StmStrasse", 30), text("StmPLZOrt", 30),  text("StmTel", 16),
    text("StmEMail", 35),  text("Sonstiges", 12),  text("RegDatum", 18),   text("RegName", 40),
    text("KlName", 25),    text("Reserve", 5),     boolean("ReserveB"),    int16("ReserveS")};
// Five text fields, keyed by the first, ClubIndex.
inline constexpr std::array kClubsFields{text("ClubIndex", 10), text("Club", 8), text("DSVNr", 5), text("ClubName", 65),
                                         text("Bemerkung", 50)};
// Keyed by BootIndex, 32 characters. Yst is the only whole-number field; the other eight are
// texts.
inline constexpr std::array kBooteFields{text("BootIndex", 32), text("Aktiv", 1),      text("Boot", 30),
                                         text("Ystick", 3),     int16("Yst"),          text("AB", 2),
                                         text("Def", 10),       text("Kategorie", 20), text("Bemerkung", 50)};

} // namespace store::schema
