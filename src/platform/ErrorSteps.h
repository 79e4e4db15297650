#pragma once

// The numbers of the risky steps that run under the error report (ErrorReport::guard): the number
// a user reads off "Fehler-Nr." and tells the race office's helpers. Each step has its own number,
// kept from release to release; they are listed here, by area, so that a new step takes a free one.
namespace platform::errorstep {

// Regatta file group.
inline constexpr int kPostEdits =
    173; // also the entries recounted after a post          // pending edits of every view posted
inline constexpr int kCreateCrewFile = 180;     // crew table made for crews of four or more
inline constexpr int kChooseBackupSource = 621; // copy/back up a group: the source chosen
inline constexpr int kCopyGroup = 622;          // copy/back up a group: the files copied

// Scoring run.
inline constexpr int kLoadClassSettings = 260; // the class's settings and entries read
inline constexpr int kLoadProtocols = 261;     // start times of the race protocols read
inline constexpr int kLoadResults = 263;       // the entries' results read
inline constexpr int kWriteScores = 264;       // scores written back

// Result entry.
inline constexpr int kLoadRace = 301;     // a race loaded for entry
inline constexpr int kStoreResult = 302;  // a typed result stored
inline constexpr int kEnterResults = 303; // the batch tool: a race entered from a file

// Master files: clubs and boat types (the boat-type steps are these plus kBoatTypeOffset).
inline constexpr int kCheckClub = 505;   // a club row checked before it is stored
inline constexpr int kLookUpClubs = 509; // entry import: the club list read
inline constexpr int kCreateMasterFile = 515;
inline constexpr int kChooseMasterFile = 520;
inline constexpr int kCloseMasterFile = 521;
inline constexpr int kOpenMasterFile = 522;
inline constexpr int kCloseForSaveAs = 530;
inline constexpr int kCopyMasterFile = 531;
inline constexpr int kOpenSavedCopy = 532;
inline constexpr int kBoatTypeOffset = 50;
inline constexpr int kCheckBoatType = 555; // a boat-type row checked before it is stored

// Regatta options: the pictures of the printed lists.
inline constexpr int kChooseLogo = 700;
inline constexpr int kChooseBanner = 702;

// Sailor master file (Stammdaten).
inline constexpr int kChooseSailorFile = 751;
inline constexpr int kCloseSailorFile = 752;
inline constexpr int kOpenSailorFile = 753;
inline constexpr int kCloseSailorForSaveAs = 755;
inline constexpr int kCopySailorFile = 756;
inline constexpr int kFindSailor = 757; // entries to master: the sailor looked up
inline constexpr int kCopyEntryToSailor = 758;
inline constexpr int kStoreSailor = 759;
inline constexpr int kCreateSailorFile = 760;
inline constexpr int kDeleteSailorFile = 762;
inline constexpr int kFindEntryOfSailor = 765; // master to entries: the entry looked up
inline constexpr int kCopySailorToEntry = 766;
inline constexpr int kStoreEntryOfSailor = 767;
inline constexpr int kExportSailorGrid = 770;

// Entry import.
inline constexpr int kImportFile = 801;   // the file read
inline constexpr int kImportKeys = 802;   // a line's key made and its entry found
inline constexpr int kImportFields = 803; // a line's fields written

// Kangaroo start list.
inline constexpr int kOutputKangarooList = 820; // printed or written
inline constexpr int kMakeKangarooList = 822;

// CSV exchange file: writing, one step a section.
inline constexpr int kWriteExchangeFile = 841;
inline constexpr int kWriteExchangeHeader = 842;
inline constexpr int kWriteExchangeClasses = 843;
inline constexpr int kWriteExchangeEntries = 844;
inline constexpr int kWriteExchangeCrew = 845;
inline constexpr int kWriteExchangeResults = 846;
inline constexpr int kWriteExchangeProtocols = 847;

// CSV exchange file: reading, one step a section.
inline constexpr int kReadExchangeFile = 851;
inline constexpr int kReadExchangeHeader = 852;
inline constexpr int kReadExchangeClass = 853; // a class with its note
inline constexpr int kReadExchangeEntry = 854;
inline constexpr int kReadExchangeCrew = 855;
inline constexpr int kReadExchangeResult = 856;
inline constexpr int kReadExchangeProtocol = 857;

} // namespace platform::errorstep
