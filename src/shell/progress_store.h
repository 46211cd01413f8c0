// What the child has done, kept across runs in the app's SQLite database (the file of the
// key-value store, in tables of its own): every question answered and every set won. Nothing
// of it leaves the device; the grown-ups' page shows it and can write it out as CSV.
//
// Every record is written in its own transaction with full sync, so an app that is killed
// loses at most the question under way; the answer that wins a set goes in one transaction
// with the set. A record that cannot be written (a full disk) waits in a small queue and goes
// with the next save, or as the app quits. The tables carry a schema version and are created
// and migrated when the store opens, from what they hold. A file that SQLite finds damaged is
// moved aside by the key-value store and progress starts empty, with an error in the log; a
// file that cannot be written now (read-only, a full disk, held by another program) is never
// moved: its history is read into memory and new records last for the run.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wumblers {

class ProgressStore {
 public:
  // 4: every row belongs to a child of the device, and the children are kept.
  // 5: an answer keeps its question ("7+8"), where it has one to practise again.
  static constexpr int kSchemaVersion = 5;
  // The child of a store made before there were children: the device's one child.
  static constexpr std::int64_t kFirstChild = 1;

  struct Answer {
    std::int64_t at = 0;   // when it was answered, seconds since 1970 (0: not known)
    std::string activity;  // the scene's name
    int level = 0;
    bool firstTry = false;             // right without a wrong answer before it
    double seconds = 0.0;              // from the question's start to the right answer, to the millisecond
    std::int64_t child = kFirstChild;  // who answered
    std::string fact = {};             // the question, as "7+8", "9-4", "3x4"; empty: none to practise
    bool operator==(const Answer&) const = default;
  };
  struct SetWon {
    std::int64_t at = 0;
    std::string activity;
    int level = 0;
    std::int64_t child = kFirstChild;
  };
  struct Child {
    std::int64_t id = 0;
    std::string name;  // may be empty
    bool operator==(const Child&) const = default;
  };
  // The figures of one activity at one level.
  struct Summary {
    std::string activity;
    int level = 0;
    int sets = 0;
    int answers = 0;
    int firstTry = 0;
    double seconds = 0.0;
  };

  static void RecordAnswer(const Answer& answer);
  static void RecordSet(const SetWon& set);
  // The answer that wins a set and the set, in one transaction: both are kept, or neither.
  static void RecordAnswerAndSet(const Answer& answer, const SetWon& set);
  // Tries again to write the records that could not be saved (the app calls it as it quits).
  static void Flush();
  // Records not saved yet: they wait in memory and go with the next save.
  static std::size_t Unsaved();
  // For the grown-ups: why play is not being saved (a full disk, a read-only folder ...), or
  // empty while every record is on disk.
  static std::string Notice();
  // A child's figures per activity and level, the most played first.
  static std::vector<Summary> Summaries(std::int64_t child = kFirstChild);
  // Questions a child answered on each of the seven days up to `now` (local days), oldest first.
  static std::array<int, 7> LastSevenDays(std::int64_t now, std::int64_t child = kFirstChild);
  // Every child's answers, in the order they were given.
  static std::vector<Answer> Answers();
  // A child's answers that name their question, in the order they were given.
  static std::vector<Answer> FactAnswers(std::int64_t child);
  // Forgets every child's history, or one child's.
  static void Clear();
  static void Clear(std::int64_t child);

  // The children of the device, in the order they were added; there is always one at least
  // (a store that cannot be read at all has the first child alone).
  static std::vector<Child> Children();
  // A new child: its id, or none (logged) when it cannot be kept.
  static std::optional<std::int64_t> AddChild(const std::string& name);
  static bool RenameChild(std::int64_t child, const std::string& name);
  // Removes a child and every row of theirs, in one transaction; the last child stays.
  static bool RemoveChild(std::int64_t child);
  // How a child is named to grown-ups: the name, or "Child N" by their place among the
  // children when they have none.
  static std::string ChildLabel(std::int64_t child);
  // The same for the child at `place` (from 0) among `children`.
  static std::string ChildLabel(const std::vector<Child>& children, std::size_t place);
  static void Close();  // the next use opens the file again

  // The history as CSV (RFC 4180), one answer a line under a header line, with the child's
  // label (ChildLabel); seconds to the millisecond, and no cell a spreadsheet would run as a
  // formula.
  static std::string Csv(const std::vector<Answer>& answers);
  // Reads what Csv wrote, each child found by their label among the children now (0: none
  // of them); none when the text is not such a file.
  static std::optional<std::vector<Answer>> ParseCsv(const std::string& text);
  // Writes the history into the data folder, as "progress.csv", at once; the file's path, or
  // none (logged).
  static std::optional<std::filesystem::path> ExportCsv();

  // The same export a slice of rows at a time, so that a long history never holds up a frame:
  // the page calls Step once a frame and shows share(). It is written to a temporary file of
  // its own, renamed over "progress.csv" at the end (a link there is replaced, never
  // followed); an export given up before its end leaves the earlier one as it was.
  class CsvExport {
   public:
    static constexpr int kRowsPerSlice = 5000;
    CsvExport();
    ~CsvExport();
    CsvExport(const CsvExport&) = delete;
    CsvExport& operator=(const CsvExport&) = delete;
    // Writes the next `rows` answers; true while some are left.
    bool Step(int rows = kRowsPerSlice);
    double share() const;  // of the answers written, 0 to 1
    bool finished() const { return state_ != Writing; }
    // The file once it is written; none before, or when it could not be written.
    std::optional<std::filesystem::path> result() const;

   private:
    enum State { Writing, Done, Failed };
    bool Write(const std::string& text);
    void Fail();
    std::filesystem::path file_, partial_;
    std::map<std::int64_t, std::string> labels_;  // of the children, as the export began
    int fd_ = -1;
    std::int64_t lastRow_ = 0, written_ = 0, total_ = 0;
    State state_ = Writing;
  };
};

}  // namespace wumblers
