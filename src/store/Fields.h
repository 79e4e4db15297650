/*
 * Gives every column of the nine tables a compile-time constant that holds the column's position
 * in that table's schema list and is typed by the table it belongs to. Each constant is computed
 * by indexOf from the schema arrays during the build. Positions therefore follow the lists when
 * those are reordered, and a name missing from a list stops compilation instead of yielding a
 * wrong position. Field wraps the position and converts it to int or size_t. The empty tag structs
 * only make, for instance, Field<field::Segler> and Field<field::Stamm> two distinct types.
 */
#pragma once

#include "SchemaFields.h"

#include <cstddef>
#include <string_view>

namespace store {

// A field of one table, at its position in the table's schema: Field<field::Segler> cannot be
// used for a result row by mistake, and a misspelt name does not build.
template <class Table> struct Field {
    // Zero-based position in the schema list of Table, as returned by indexOf; since Field is an
    // aggregate, the constants below fill it by brace initialisation.
    int index;
    // The same position as size_t, for code that indexes with unsigned sizes; for every constant
    // built through indexOf the value is not negative, so the cast leaves it unchanged, e.g. index
    // 7 gives 7u.
    constexpr size_t at() const { return static_cast<size_t>(index); }
    // Implicit, so a Field can be handed to any code taking a plain int position. That code
    // accepts an int from any table, so the table check holds only where a parameter is declared
    // as Field<Table>; there a field of another table does not compile.
    constexpr operator int() const { return index; }
};

namespace field {

// The position of a field in a schema list; a name the list does not hold is no constant, so the
// build stops there.
template <size_t N> consteval int indexOf(const std::array<schema::FieldSpec, N>& fields, std::string_view name)
{
    // Walks the list from the front and returns the first entry whose name compares equal to the
    // given one, letter for letter. If a name appeared twice, the later entry would never be
    // found. Example: for a list whose entries are named A, B and C, looking up "C" makes three
    // comparisons and gives 2. Being consteval, the loop runs only in the compiler and never at
    // run time.
    for (size_t i = 0; i < N; ++i)
        if (fields[i].name == name)
            return static_cast<int>(i);
    // Reached only when no entry matched. A throw cannot be evaluated in a constant expression, so
    // any constant initialised from such a call fails to compile at its own line.
    throw "no such field in the schema";
}

// Only declared, never defined: they appear solely as template arguments of Field, which needs no
// complete type, so no object of them is ever made.
struct Regatta; // tag of the table
struct Klassen; // tag of the table
struct Segler;  // tag of the table
struct Ergeb;   // tag of the table
struct Wf;      // tag of the table
struct Crew;    // tag of the table
struct Stamm;   // tag of the table
struct Clubs;   // tag of the table
struct Boote;   // tag of the table

namespace regatta {
// Each constant is inline constexpr, so every file that includes this header sees one entity with
// one value and needs no definition elsewhere. The quoted name must match the entry in
// kRegattaFields exactly; a change of spelling on either side becomes a build error at that
// constant's line. Example: were RegName the first entry of the list, RegName.index would be 0 and
// RegName.at() 0u.
inline constexpr Field<field::Regatta> RegName{indexOf(schema::kRegattaFields, "RegName")};
inline constexpr Field<field::Regatta> RegDatum{indexOf(schema::kRegattaFields, "RegDatum")};
inline constexpr Field<field::Regatta> WfLeiter{indexOf(schema::kRegattaFields, "WfLeiter")};
inline constexpr Field<field::Regatta> Schiedsrichter{indexOf(schema::kRegattaFields, "Schiedsrichter")};
inline constexpr Field<field::Regatta> SchiedsrName{indexOf(schema::kRegattaFields, "SchiedsrName")};
inline constexpr Field<field::Regatta> Land{indexOf(schema::kRegattaFields, "Land")};
inline constexpr Field<field::Regatta> LastLK{indexOf(schema::kRegattaFields, "LastLK")};
inline constexpr Field<field::Regatta> YachtNa_SNr{indexOf(schema::kRegattaFields, "YachtNa_SNr")};
inline constexpr Field<field::Regatta> YNameListe{indexOf(schema::kRegattaFields, "YNameListe")};
inline constexpr Field<field::Regatta> IndYstK{indexOf(schema::kRegattaFields, "IndYstK")};
inline constexpr Field<field::Regatta> JGLang{indexOf(schema::kRegattaFields, "JGLang")};
inline constexpr Field<field::Regatta> KombiWert{indexOf(schema::kRegattaFields, "KombiWert")};
inline constexpr Field<field::Regatta> CheckIn{indexOf(schema::kRegattaFields, "CheckIn")};
inline constexpr Field<field::Regatta> MeldeKarte{indexOf(schema::kRegattaFields, "MeldeKarte")};
inline constexpr Field<field::Regatta> SegelAnw{indexOf(schema::kRegattaFields, "SegelAnw")};
inline constexpr Field<field::Regatta> Wind{indexOf(schema::kRegattaFields, "Wind")};
inline constexpr Field<field::Regatta> Bahn{indexOf(schema::kRegattaFields, "Bahn")};
inline constexpr Field<field::Regatta> NamenStrukt{indexOf(schema::kRegattaFields, "NamenStrukt")};
inline constexpr Field<field::Regatta> NamenNeben{indexOf(schema::kRegattaFields, "NamenNeben")};
inline constexpr Field<field::Regatta> MarginsErweit{indexOf(schema::kRegattaFields, "MarginsErweit")};
inline constexpr Field<field::Regatta> TopMargin{indexOf(schema::kRegattaFields, "TopMargin")};
inline constexpr Field<field::Regatta> BottomMargin{indexOf(schema::kRegattaFields, "BottomMargin")};
inline constexpr Field<field::Regatta> Grafik{indexOf(schema::kRegattaFields, "Grafik")};
inline constexpr Field<field::Regatta> GrafikName{indexOf(schema::kRegattaFields, "GrafikName")};
inline constexpr Field<field::Regatta> GrafikForm{indexOf(schema::kRegattaFields, "GrafikForm")};
inline constexpr Field<field::Regatta> GrupArt{indexOf(schema::kRegattaFields, "GrupArt")};
inline constexpr Field<field::Regatta> GrupZahl{indexOf(schema::kRegattaFields, "GrupZahl")};
inline constexpr Field<field::Regatta> GrupPaare{indexOf(schema::kRegattaFields, "GrupPaare")};
inline constexpr Field<field::Regatta> GrupGoldZahl{indexOf(schema::kRegattaFields, "GrupGoldZahl")};
inline constexpr Field<field::Regatta> GrupGoldKlNr{indexOf(schema::kRegattaFields, "GrupGoldKlNr")};
inline constexpr Field<field::Regatta> GrupSilberKlNr{indexOf(schema::kRegattaFields, "GrupSilberKlNr")};
inline constexpr Field<field::Regatta> GrupWfn{indexOf(schema::kRegattaFields, "GrupWfn")};
inline constexpr Field<field::Regatta> DSV{indexOf(schema::kRegattaFields, "DSV")};
inline constexpr Field<field::Regatta> Sprache{indexOf(schema::kRegattaFields, "Sprache")};
inline constexpr Field<field::Regatta> HTM_KopfErweit{indexOf(schema::kRegattaFields, "HTM_KopfErweit")};
inline constexpr Field<field::Regatta> HTM_Club{indexOf(schema::kRegattaFields, "HTM_Club")};
inline constexpr Field<field::Regatta> HTM_ErgKl{indexOf(schema::kRegattaFields, "HTM_ErgKl")};
inline constexpr Field<field::Regatta> HTM_Veranst{indexOf(schema::kRegattaFields, "HTM_Veranst")};
inline constexpr Field<field::Regatta> HTM_WFLTR{indexOf(schema::kRegattaFields, "HTM_WFLTR")};
inline constexpr Field<field::Regatta> HTM_Jury{indexOf(schema::kRegattaFields, "HTM_Jury")};
inline constexpr Field<field::Regatta> HTM_PktSyst{indexOf(schema::kRegattaFields, "HTM_PktSyst")};
inline constexpr Field<field::Regatta> HTM_WertArt{indexOf(schema::kRegattaFields, "HTM_WertArt")};
inline constexpr Field<field::Regatta> ReserveS{indexOf(schema::kRegattaFields, "ReserveS")};
// ResB through ResB6 are each looked up by their own name, so their positions follow wherever the
// schema places them; nothing here assumes they sit one after another.
inline constexpr Field<field::Regatta> ResB{indexOf(schema::kRegattaFields, "ResB")};
inline constexpr Field<field::Regatta> ResB1{indexOf(schema::kRegattaFields, "ResB1")};
inline constexpr Field<field::Regatta> ResB2{indexOf(schema::kRegattaFields, "ResB2")};
inline constexpr Field<field::Regatta> ResB3{indexOf(schema::kRegattaFields, "ResB3")};
inline constexpr Field<field::Regatta> ResB4{indexOf(schema::kRegattaFields, "ResB4")};
inline constexpr Field<field::Regatta> ResB5{indexOf(schema::kRegattaFields, "ResB5")};
inline constexpr Field<field::Regatta> ResB6{indexOf(schema::kRegattaFields, "ResB6")};
inline constexpr Field<field::Regatta> ResA1{indexOf(schema::kRegattaFields, "ResA1")};
inline constexpr Field<field::Regatta> ResA5{indexOf(schema::kRegattaFields, "ResA5")};
inline constexpr Field<field::Regatta> ResA20{indexOf(schema::kRegattaFields, "ResA20")};
inline constexpr Field<field::Regatta> RegBemerk{indexOf(schema::kRegattaFields, "RegBemerk")};
} // namespace regatta

namespace klassen {
// The Klassen constants point into kKlassenFields. Where Regatta and Klassen share a name, as with
// ReserveS, each constant carries its own list's position and its own table type, so
// klassen::ReserveS does not compile where a Field<field::Regatta> is expected.
inline constexpr Field<field::Klassen> KlNr{indexOf(schema::kKlassenFields, "KlNr")};
inline constexpr Field<field::Klassen> KlName{indexOf(schema::kKlassenFields, "KlName")};
inline constexpr Field<field::Klassen> Wert_Art{indexOf(schema::kKlassenFields, "Wert_Art")};
inline constexpr Field<field::Klassen> W_Art{indexOf(schema::kKlassenFields, "W_Art")};
inline constexpr Field<field::Klassen> Erg_Art{indexOf(schema::kKlassenFields, "Erg_Art")};
inline constexpr Field<field::Klassen> E_Art{indexOf(schema::kKlassenFields, "E_Art")};
inline constexpr Field<field::Klassen> Pkt_System{indexOf(schema::kKlassenFields, "Pkt_System")};
inline constexpr Field<field::Klassen> RL_Wert{indexOf(schema::kKlassenFields, "RL_Wert")};
inline constexpr Field<field::Klassen> Q_Fakt{indexOf(schema::kKlassenFields, "Q_Fakt")};
inline constexpr Field<field::Klassen> Msch_St{indexOf(schema::kKlassenFields, "Msch_St")};
inline constexpr Field<field::Klassen> Jahrgang{indexOf(schema::kKlassenFields, "Jahrgang")};
inline constexpr Field<field::Klassen> Kl_Art{indexOf(schema::kKlassenFields, "Kl_Art")};
inline constexpr Field<field::Klassen> GR_Wert{indexOf(schema::kKlassenFields, "GR_Wert")};
inline constexpr Field<field::Klassen> Anz_Segler{indexOf(schema::kKlassenFields, "Anz_Segler")};
inline constexpr Field<field::Klassen> ZtVersatz{indexOf(schema::kKlassenFields, "ZtVersatz")};
inline constexpr Field<field::Klassen> StartZeit{indexOf(schema::kKlassenFields, "StartZeit")};
inline constexpr Field<field::Klassen> Gewert_Ok{indexOf(schema::kKlassenFields, "Gewert_Ok")};
inline constexpr Field<field::Klassen> Gewert_Wf{indexOf(schema::kKlassenFields, "Gewert_Wf")};
inline constexpr Field<field::Klassen> Anz_Strei{indexOf(schema::kKlassenFields, "Anz_Strei")};
inline constexpr Field<field::Klassen> PrimWert{indexOf(schema::kKlassenFields, "PrimWert")};
inline constexpr Field<field::Klassen> Erg_Status{indexOf(schema::kKlassenFields, "Erg_Status")};
inline constexpr Field<field::Klassen> DrProtokoll{indexOf(schema::kKlassenFields, "DrProtokoll")};
inline constexpr Field<field::Klassen> WeDetails{indexOf(schema::kKlassenFields, "WeDetails")};
inline constexpr Field<field::Klassen> ReserveB{indexOf(schema::kKlassenFields, "ReserveB")};
inline constexpr Field<field::Klassen> ReserveS{indexOf(schema::kKlassenFields, "ReserveS")};
inline constexpr Field<field::Klassen> ReserveF{indexOf(schema::kKlassenFields, "ReserveF")};
inline constexpr Field<field::Klassen> ReserveA5{indexOf(schema::kKlassenFields, "ReserveA5")};
inline constexpr Field<field::Klassen> KlHinweis{indexOf(schema::kKlassenFields, "KlHinweis")};
} // namespace klassen

namespace segler {
// Segler shares many names with Stamm, for instance SSNr, StmName and Boot. The two sets are
// separate constants over separate lists: their positions may differ, and segler::SSNr passes
// where a Field<field::Stamm> is required only through the int conversion, never as a Field.
inline constexpr Field<field::Segler> SSNr{indexOf(schema::kSeglerFields, "SSNr")};
inline constexpr Field<field::Segler> LNr{indexOf(schema::kSeglerFields, "LNr")};
inline constexpr Field<field::Segler> Nat{indexOf(schema::kSeglerFields, "Nat")};
inline constexpr Field<field::Segler> SNr{indexOf(schema::kSeglerFields, "SNr")};
inline constexpr Field<field::Segler> YachtName{indexOf(schema::kSeglerFields, "YachtName")};
inline constexpr Field<field::Segler> StmName{indexOf(schema::kSeglerFields, "StmName")};
inline constexpr Field<field::Segler> StmVName{indexOf(schema::kSeglerFields, "StmVName")};
inline constexpr Field<field::Segler> StmJG{indexOf(schema::kSeglerFields, "StmJG")};
inline constexpr Field<field::Segler> StmJGL{indexOf(schema::kSeglerFields, "StmJGL")};
inline constexpr Field<field::Segler> StmClub{indexOf(schema::kSeglerFields, "StmClub")};
inline constexpr Field<field::Segler> StmDSV{indexOf(schema::kSeglerFields, "StmDSV")};
// The Vsch and Vsch2 groups repeat the six suffixes of the Stm group; every constant is resolved
// by its full name, so nothing here assumes the groups lie at a fixed distance from each other in
// the list.
inline constexpr Field<field::Segler> VschName{indexOf(schema::kSeglerFields, "VschName")};
inline constexpr Field<field::Segler> VschVName{indexOf(schema::kSeglerFields, "VschVName")};
inline constexpr Field<field::Segler> VschJG{indexOf(schema::kSeglerFields, "VschJG")};
inline constexpr Field<field::Segler> VschJGL{indexOf(schema::kSeglerFields, "VschJGL")};
inline constexpr Field<field::Segler> VschClub{indexOf(schema::kSeglerFields, "VschClub")};
inline constexpr Field<field::Segler> VschDSV{indexOf(schema::kSeglerFields, "VschDSV")};
inline constexpr Field<field::Segler> Vsch2Name{indexOf(schema::kSeglerFields, "Vsch2Name")};
inline constexpr Field<field::Segler> Vsch2VName{indexOf(schema::kSeglerFields, "Vsch2VName")};
inline constexpr Field<field::Segler> Vsch2JG{indexOf(schema::kSeglerFields, "Vsch2JG")};
inline constexpr Field<field::Segler> Vsch2JGL{indexOf(schema::kSeglerFields, "Vsch2JGL")};
inline constexpr Field<field::Segler> Vsch2Club{indexOf(schema::kSeglerFields, "Vsch2Club")};
inline constexpr Field<field::Segler> Vsch2DSV{indexOf(schema::kSeglerFields, "Vsch2DSV")};
inline constexpr Field<field::Segler> Boot{indexOf(schema::kSeglerFields, "Boot")};
inline constexpr Field<field::Segler> Ystck{indexOf(schema::kSeglerFields, "Ystck")};
inline constexpr Field<field::Segler> YstckK{indexOf(schema::kSeglerFields, "YstckK")};
inline constexpr Field<field::Segler> YKGrund{indexOf(schema::kSeglerFields, "YKGrund")};
inline constexpr Field<field::Segler> ILC{indexOf(schema::kSeglerFields, "ILC")};
inline constexpr Field<field::Segler> GPH{indexOf(schema::kSeglerFields, "GPH")};
inline constexpr Field<field::Segler> PLT{indexOf(schema::kSeglerFields, "PLT")};
inline constexpr Field<field::Segler> PLD{indexOf(schema::kSeglerFields, "PLD")};
inline constexpr Field<field::Segler> PKl{indexOf(schema::kSeglerFields, "PKl")};
inline constexpr Field<field::Segler> SavePKl{indexOf(schema::kSeglerFields, "SavePKl")};
inline constexpr Field<field::Segler> SK1{indexOf(schema::kSeglerFields, "SK1")};
inline constexpr Field<field::Segler> SK2{indexOf(schema::kSeglerFields, "SK2")};
inline constexpr Field<field::Segler> SK3{indexOf(schema::kSeglerFields, "SK3")};
inline constexpr Field<field::Segler> SK4{indexOf(schema::kSeglerFields, "SK4")};
inline constexpr Field<field::Segler> SK5{indexOf(schema::kSeglerFields, "SK5")};
inline constexpr Field<field::Segler> QualRg{indexOf(schema::kSeglerFields, "QualRg")};
inline constexpr Field<field::Segler> Gruppe{indexOf(schema::kSeglerFields, "Gruppe")};
inline constexpr Field<field::Segler> StGeld{indexOf(schema::kSeglerFields, "StGeld")};
inline constexpr Field<field::Segler> ZArt{indexOf(schema::kSeglerFields, "ZArt")};
inline constexpr Field<field::Segler> MeldeKarte{indexOf(schema::kSeglerFields, "MeldeKarte")};
inline constexpr Field<field::Segler> SegelAnw{indexOf(schema::kSeglerFields, "SegelAnw")};
inline constexpr Field<field::Segler> CheckIn{indexOf(schema::kSeglerFields, "CheckIn")};
inline constexpr Field<field::Segler> Count{indexOf(schema::kSeglerFields, "Count")};
inline constexpr Field<field::Segler> BerechRg{indexOf(schema::kSeglerFields, "BerechRg")};
inline constexpr Field<field::Segler> GesegRg{indexOf(schema::kSeglerFields, "GesegRg")};
inline constexpr Field<field::Segler> GestopZt{indexOf(schema::kSeglerFields, "GestopZt")};
inline constexpr Field<field::Segler> GesegZt{indexOf(schema::kSeglerFields, "GesegZt")};
inline constexpr Field<field::Segler> Tage{indexOf(schema::kSeglerFields, "Tage")};
inline constexpr Field<field::Segler> StartZt{indexOf(schema::kSeglerFields, "StartZt")};
inline constexpr Field<field::Segler> ZielZt{indexOf(schema::kSeglerFields, "ZielZt")};
inline constexpr Field<field::Segler> BerechZt{indexOf(schema::kSeglerFields, "BerechZt")};
inline constexpr Field<field::Segler> WfPk{indexOf(schema::kSeglerFields, "WfPk")};
inline constexpr Field<field::Segler> WiedGutPk{indexOf(schema::kSeglerFields, "WiedGutPk")};
inline constexpr Field<field::Segler> DNF{indexOf(schema::kSeglerFields, "DNF")};
inline constexpr Field<field::Segler> GesamtRg{indexOf(schema::kSeglerFields, "GesamtRg")};
inline constexpr Field<field::Segler> GesamtPk{indexOf(schema::kSeglerFields, "GesamtPk")};
inline constexpr Field<field::Segler> RLPk{indexOf(schema::kSeglerFields, "RLPk")};
inline constexpr Field<field::Segler> Sort{indexOf(schema::kSeglerFields, "Sort")};
inline constexpr Field<field::Segler> StmStrasse{indexOf(schema::kSeglerFields, "StmStrasse")};
inline constexpr Field<field::Segler> StmPLZOrt{indexOf(schema::kSeglerFields, "StmPLZOrt")};
inline constexpr Field<field::Segler> StmTel{indexOf(schema::kSeglerFields, "StmTel")};
inline constexpr Field<field::Segler> StmEMail{indexOf(schema::kSeglerFields, "StmEMail")};
inline constexpr Field<field::Segler> Sonstiges{indexOf(schema::kSeglerFields, "Sonstiges")};
inline constexpr Field<field::Segler> Reserve{indexOf(schema::kSeglerFields, "Reserve")};
inline constexpr Field<field::Segler> ReserveB{indexOf(schema::kSeglerFields, "ReserveB")};
inline constexpr Field<field::Segler> ReserveS{indexOf(schema::kSeglerFields, "ReserveS")};
} // namespace segler

namespace ergeb {
// Ergeb constants point into kErgebFields. Several names resemble Segler ones but are spelt
// differently, such as GesegRang beside segler::GesegRg; each constant finds only the exact name
// in its own list.
inline constexpr Field<field::Ergeb> SSNr{indexOf(schema::kErgebFields, "SSNr")};
inline constexpr Field<field::Ergeb> Wfx{indexOf(schema::kErgebFields, "Wfx")};
// Inside namespace ergeb this constant is named Wf, like the tag struct field::Wf, and hides it
// for unqualified use here. The declarations therefore write their type as field::Ergeb in full,
// and code in this namespace that wants the tag must write field::Wf.
inline constexpr Field<field::Ergeb> Wf{indexOf(schema::kErgebFields, "Wf")};
inline constexpr Field<field::Ergeb> Nat{indexOf(schema::kErgebFields, "Nat")};
inline constexpr Field<field::Ergeb> SNr{indexOf(schema::kErgebFields, "SNr")};
inline constexpr Field<field::Ergeb> GesegRang{indexOf(schema::kErgebFields, "GesegRang")};
inline constexpr Field<field::Ergeb> BerechRang{indexOf(schema::kErgebFields, "BerechRang")};
inline constexpr Field<field::Ergeb> GestopZeit{indexOf(schema::kErgebFields, "GestopZeit")};
inline constexpr Field<field::Ergeb> GesegZeit{indexOf(schema::kErgebFields, "GesegZeit")};
inline constexpr Field<field::Ergeb> Tage{indexOf(schema::kErgebFields, "Tage")};
inline constexpr Field<field::Ergeb> StartZeit{indexOf(schema::kErgebFields, "StartZeit")};
inline constexpr Field<field::Ergeb> ZielZeit{indexOf(schema::kErgebFields, "ZielZeit")};
inline constexpr Field<field::Ergeb> BerechZeit{indexOf(schema::kErgebFields, "BerechZeit")};
inline constexpr Field<field::Ergeb> WfPkt{indexOf(schema::kErgebFields, "WfPkt")};
inline constexpr Field<field::Ergeb> WiedgutPkt{indexOf(schema::kErgebFields, "WiedgutPkt")};
inline constexpr Field<field::Ergeb> DNF{indexOf(schema::kErgebFields, "DNF")};
inline constexpr Field<field::Ergeb> PKlGr{indexOf(schema::kErgebFields, "PKlGr")};
inline constexpr Field<field::Ergeb> Reserve{indexOf(schema::kErgebFields, "Reserve")};
inline constexpr Field<field::Ergeb> ReserveS{indexOf(schema::kErgebFields, "ReserveS")};
} // namespace ergeb

namespace wf {
// Wf constants point into kWfFields and carry the tag field::Wf; the namespace wf differs from
// that tag only in letter case, so field::wf::KlWf is a constant while field::Wf is a type.
inline constexpr Field<field::Wf> KlWf{indexOf(schema::kWfFields, "KlWf")};
inline constexpr Field<field::Wf> KlNr{indexOf(schema::kWfFields, "KlNr")};
inline constexpr Field<field::Wf> WfNr{indexOf(schema::kWfFields, "WfNr")};
inline constexpr Field<field::Wf> WfArt{indexOf(schema::kWfFields, "WfArt")};
inline constexpr Field<field::Wf> StartDatum{indexOf(schema::kWfFields, "StartDatum")};
inline constexpr Field<field::Wf> WfStart{indexOf(schema::kWfFields, "WfStart")};
inline constexpr Field<field::Wf> EndeDatum{indexOf(schema::kWfFields, "EndeDatum")};
inline constexpr Field<field::Wf> ZielErster{indexOf(schema::kWfFields, "ZielErster")};
inline constexpr Field<field::Wf> WfEnde{indexOf(schema::kWfFields, "WfEnde")};
inline constexpr Field<field::Wf> WindStaerke{indexOf(schema::kWfFields, "WindStaerke")};
inline constexpr Field<field::Wf> WindSt{indexOf(schema::kWfFields, "WindSt")};
// WindStaerke, WindSt, WindStKmh and WindStKn are four separate entries of kWfFields with four
// constants; none of them is computed from another here.
inline constexpr Field<field::Wf> WindStKmh{indexOf(schema::kWfFields, "WindStKmh")};
inline constexpr Field<field::Wf> WindStKn{indexOf(schema::kWfFields, "WindStKn")};
inline constexpr Field<field::Wf> WindRichtung{indexOf(schema::kWfFields, "WindRichtung")};
inline constexpr Field<field::Wf> BahnLaenge{indexOf(schema::kWfFields, "BahnLaenge")};
inline constexpr Field<field::Wf> BahnL{indexOf(schema::kWfFields, "BahnL")};
inline constexpr Field<field::Wf> StromG{indexOf(schema::kWfFields, "StromG")};
inline constexpr Field<field::Wf> MGeschw{indexOf(schema::kWfFields, "MGeschw")};
inline constexpr Field<field::Wf> SegGemeldet{indexOf(schema::kWfFields, "SegGemeldet")};
inline constexpr Field<field::Wf> SegGestartet{indexOf(schema::kWfFields, "SegGestartet")};
inline constexpr Field<field::Wf> SegGezeitet{indexOf(schema::kWfFields, "SegGezeitet")};
inline constexpr Field<field::Wf> PkDnf{indexOf(schema::kWfFields, "PkDnf")};
inline constexpr Field<field::Wf> PkDna{indexOf(schema::kWfFields, "PkDna")};
inline constexpr Field<field::Wf> PkDns{indexOf(schema::kWfFields, "PkDns")};
inline constexpr Field<field::Wf> Reserve{indexOf(schema::kWfFields, "Reserve")};
inline constexpr Field<field::Wf> WfBemerkung{indexOf(schema::kWfFields, "WfBemerkung")};
} // namespace wf

namespace crew {
// Crew holds SSNr and three groups, Crew4 to Crew6, each with the six suffixes of the Stm group.
// Every constant is resolved by name and none is derived from another, so a further group would
// need six more lines and six matching schema entries.
inline constexpr Field<field::Crew> SSNr{indexOf(schema::kCrewFields, "SSNr")};
inline constexpr Field<field::Crew> Crew4Name{indexOf(schema::kCrewFields, "Crew4Name")};
inline constexpr Field<field::Crew> Crew4VName{indexOf(schema::kCrewFields, "Crew4VName")};
inline constexpr Field<field::Crew> Crew4JG{indexOf(schema::kCrewFields, "Crew4JG")};
inline constexpr Field<field::Crew> Crew4JGL{indexOf(schema::kCrewFields, "Crew4JGL")};
inline constexpr Field<field::Crew> Crew4Club{indexOf(schema::kCrewFields, "Crew4Club")};
inline constexpr Field<field::Crew> Crew4DSV{indexOf(schema::kCrewFields, "Crew4DSV")};
inline constexpr Field<field::Crew> Crew5Name{indexOf(schema::kCrewFields, "Crew5Name")};
inline constexpr Field<field::Crew> Crew5VName{indexOf(schema::kCrewFields, "Crew5VName")};
inline constexpr Field<field::Crew> Crew5JG{indexOf(schema::kCrewFields, "Crew5JG")};
inline constexpr Field<field::Crew> Crew5JGL{indexOf(schema::kCrewFields, "Crew5JGL")};
inline constexpr Field<field::Crew> Crew5Club{indexOf(schema::kCrewFields, "Crew5Club")};
inline constexpr Field<field::Crew> Crew5DSV{indexOf(schema::kCrewFields, "Crew5DSV")};
inline constexpr Field<field::Crew> Crew6Name{indexOf(schema::kCrewFields, "Crew6Name")};
inline constexpr Field<field::Crew> Crew6VName{indexOf(schema::kCrewFields, "Crew6VName")};
inline constexpr Field<field::Crew> Crew6JG{indexOf(schema::kCrewFields, "Crew6JG")};
inline constexpr Field<field::Crew> Crew6JGL{indexOf(schema::kCrewFields, "Crew6JGL")};
inline constexpr Field<field::Crew> Crew6Club{indexOf(schema::kCrewFields, "Crew6Club")};
inline constexpr Field<field::Crew> Crew6DSV{indexOf(schema::kCrewFields, "Crew6DSV")};
} // namespace crew

namespace stamm {
// Stamm repeats most Segler names and adds IndName, RegDatum, RegName and KlName, names also found
// in Regatta and Klassen. These constants are of type Field<field::Stamm> and point into
// kStammFields only, so stamm::RegName and regatta::RegName are independent positions that may
// differ.
inline constexpr Field<field::Stamm> IndName{indexOf(schema::kStammFields, "IndName")};
inline constexpr Field<field::Stamm> StmName{indexOf(schema::kStammFields, "StmName")};
inline constexpr Field<field::Stamm> StmVName{indexOf(schema::kStammFields, "StmVName")};
inline constexpr Field<field::Stamm> SSNr{indexOf(schema::kStammFields, "SSNr")};
inline constexpr Field<field::Stamm> Nat{indexOf(schema::kStammFields, "Nat")};
inline constexpr Field<field::Stamm> SNr{indexOf(schema::kStammFields, "SNr")};
inline constexpr Field<field::Stamm> YachtName{indexOf(schema::kStammFields, "YachtName")};
inline constexpr Field<field::Stamm> StmJG{indexOf(schema::kStammFields, "StmJG")};
inline constexpr Field<field::Stamm> StmJGL{indexOf(schema::kStammFields, "StmJGL")};
inline constexpr Field<field::Stamm> StmClub{indexOf(schema::kStammFields, "StmClub")};
inline constexpr Field<field::Stamm> StmDSV{indexOf(schema::kStammFields, "StmDSV")};
inline constexpr Field<field::Stamm> VschName{indexOf(schema::kStammFields, "VschName")};
inline constexpr Field<field::Stamm> VschVName{indexOf(schema::kStammFields, "VschVName")};
inline constexpr Field<field::Stamm> VschJG{indexOf(schema::kStammFields, "VschJG")};
inline constexpr Field<field::Stamm> VschJGL{indexOf(schema::kStammFields, "VschJGL")};
inline constexpr Field<field::Stamm> VschClub{indexOf(schema::kStammFields, "VschClub")};
inline constexpr Field<field::Stamm> VschDSV{indexOf(schema::kStammFields, "VschDSV")};
inline constexpr Field<field::Stamm> Vsch2Name{indexOf(schema::kStammFields, "Vsch2Name")};
inline constexpr Field<field::Stamm> Vsch2VName{indexOf(schema::kStammFields, "Vsch2VName")};
inline constexpr Field<field::Stamm> Vsch2JG{indexOf(schema::kStammFields, "Vsch2JG")};
inline constexpr Field<field::Stamm> Vsch2JGL{indexOf(schema::kStammFields, "Vsch2JGL")};
inline constexpr Field<field::Stamm> Vsch2Club{indexOf(schema::kStammFields, "Vsch2Club")};
inline constexpr Field<field::Stamm> Vsch2DSV{indexOf(schema::kStammFields, "Vsch2DSV")};
inline constexpr Field<field::Stamm> Boot{indexOf(schema::kStammFields, "Boot")};
inline constexpr Field<field::Stamm> Ystck{indexOf(schema::kStammFields, "Ystck")};
inline constexpr Field<field::Stamm> YstckK{indexOf(schema::kStammFields, "YstckK")};
inline constexpr Field<field::Stamm> YKGrund{indexOf(schema::kStammFields, "YKGrund")};
inline constexpr Field<field::Stamm> GPH{indexOf(schema::kStammFields, "GPH")};
inline constexpr Field<field::Stamm> ILC{indexOf(schema::kStammFields, "ILC")};
inline constexpr Field<field::Stamm> StmStrasse{indexOf(schema::kStammFields, "StmStrasse")};
inline constexpr Field<field::Stamm> StmPLZOrt{indexOf(schema::kStammFields, "StmPLZOrt")};
inline constexpr Field<field::Stamm> StmTel{indexOf(schema::kStammFields, "StmTel")};
inline constexpr Field<field::Stamm> StmEMail{indexOf(schema::kStammFields, "StmEMail")};
inline constexpr Field<field::Stamm> Sonstiges{indexOf(schema::kStammFields, "Sonstiges")};
// RegDatum is looked up in kStammFields here, not in kRegattaFields; if the Stamm list lacked it,
// this line, not the Regatta one, would stop the build.
inline constexpr Field<field::Stamm> RegDatum{indexOf(schema::kStammFields, "RegDatum")};
inline constexpr Field<field::Stamm> RegName{indexOf(schema::kStammFields, "RegName")};
inline constexpr Field<field::Stamm> KlName{indexOf(schema::kStammFields, "KlName")};
inline constexpr Field<field::Stamm> Reserve{indexOf(schema::kStammFields, "Reserve")};
inline constexpr Field<field::Stamm> ReserveB{indexOf(schema::kStammFields, "ReserveB")};
inline constexpr Field<field::Stamm> ReserveS{indexOf(schema::kStammFields, "ReserveS")};
} // namespace stamm

namespace clubs {
inline constexpr Field<field::Clubs> ClubIndex{indexOf(schema::kClubsFields, "ClubIndex")};
// clubs::Club is a constant of type Field<field::Clubs> and differs from the tag field::Clubs only
// by the missing final letter; using one where the other is meant gives a type where a value is
// wanted, or the reverse, and does not compile.
inline constexpr Field<field::Clubs> Club{indexOf(schema::kClubsFields, "Club")};
inline constexpr Field<field::Clubs> DSVNr{indexOf(schema::kClubsFields, "DSVNr")};
inline constexpr Field<field::Clubs> ClubName{indexOf(schema::kClubsFields, "ClubName")};
inline constexpr Field<field::Clubs> Bemerkung{indexOf(schema::kClubsFields, "Bemerkung")};
} // namespace clubs

namespace boote {
// Boote constants point into kBooteFields with the tag field::Boote; like every table here, its
// constants are looked up one by one and their order in this block says nothing about the order in
// the list.
inline constexpr Field<field::Boote> BootIndex{indexOf(schema::kBooteFields, "BootIndex")};
inline constexpr Field<field::Boote> Aktiv{indexOf(schema::kBooteFields, "Aktiv")};
// boote::Boot, segler::Boot and stamm::Boot share a name but have three different types, so each
// passes as a Field only for its own table.
inline constexpr Field<field::Boote> Boot{indexOf(schema::kBooteFields, "Boot")};
inline constexpr Field<field::Boote> Ystick{indexOf(schema::kBooteFields, "Ystick")};
inline constexpr Field<field::Boote> Yst{indexOf(schema::kBooteFields, "Yst")};
inline constexpr Field<field::Boote> AB{indexOf(schema::kBooteFields, "AB")};
inline constexpr Field<field::Boote> Def{indexOf(schema::kBooteFields, "Def")};
inline constexpr Field<field::Boote> Kategorie{indexOf(schema::kBooteFields, "Kategorie")};
inline constexpr Field<field::Boote> Bemerkung{indexOf(schema::kBooteFields, "Bemerkung")};
} // namespace boote

} // namespace field
} // namespace store
