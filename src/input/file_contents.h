#pragma once
// What the readers take from the input files, read when discovery parses each
// file (the one time it is parsed) and kept until its enterprise is read:
// records, not documents, and in memory only up to a budget (see
// ContentStore). Reading a file's content and then merging it into its
// enterprise gives exactly what reading the file then would have: a failure
// found early is kept and raised where the reading would have raised it.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "records/binary.h"
#include "records/content_store.h"
#include "records/records.h"

namespace veltran {

// A failure found while reading: raised (as RunFailure) where reading the
// file would have raised it.
struct ReadFailure {
    std::string message;
};
[[noreturn]] void Raise(const ReadFailure& failure);

// Called in a handler: the failure being handled as a reading reports it.
// `where` names the file and the item being read; a RunFailure names them
// already.
ReadFailure CurrentReadFailure(const std::string& where);

// One "ИС_СЗВ-4-1" record of the reporting year, as far as it can be read
// without the records before it: whether its insurance number was taken by
// an earlier record of the enterprise decides what of it counts. A file's
// records are read one after another into the same RecordContent, so that
// its person and lists are made once, not once per record.
struct RecordContent {
    // In the record's number, number in its pack or name: raised wherever the
    // record is met.
    std::optional<ReadFailure> headerFailure;
    std::string numberText;       // НомерВпачке as written
    std::string insuranceNumber;  // in the one form of both sides
    std::string surname;          // as written
    std::string firstName;
    std::string patronymic;
    // In the rest of the record: raised unless the number was taken before.
    std::optional<ReadFailure> bodyFailure;
    std::unique_ptr<Person> person;  // with its periods, when the record read
    std::optional<AdditionalInfoWarning> additionalInfo;
    std::optional<HoursWarning> hours;
};

// Empties the record for the next one, but for its person: the person is
// emptied by EmptyPerson when the record's person is read, and is read only
// when the record has no failure. Field by field, keeping the person: a new
// RecordContent and Person for each record cost 1% of a run. A field added
// to either must be emptied here or in EmptyPerson.
void Clear(RecordContent& record);

// The person of the record, emptied, or a new one.
Person& EmptyPerson(RecordContent& record);

// An individual-data file in the compact form, written as it is read: its
// pack label, its records of the year, and the failure that ended the
// reading, if any.
class IsFileWriter {
public:
    // Before the first record.
    void PackLabel(const std::string& label);
    void Add(const RecordContent& record);
    std::string Finish(const std::optional<ReadFailure>& failure);

private:
    BinaryWriter out_;
    bool labelled_ = false;
};

// Reads that form back, one record at a time.
class IsFileReader {
public:
    explicit IsFileReader(std::string_view bytes);
    const std::string& PackLabel() const { return packLabel_; }
    // The next record into `record`; false after the last one.
    bool Next(RecordContent& record);
    // After the last record.
    std::optional<ReadFailure> Failure();

private:
    BinaryReader in_;
    std::string packLabel_;
};

// The part of one List file that one registration number reads.
struct ListContent {
    std::vector<std::unique_ptr<StaffingPosition>> positions;
    PersonList beneficiaries;
    std::vector<Message> messages;
    double heatingDays = 0;
    double navigationDays = 0;
    std::optional<ReadFailure> failure;  // after what was read
};

std::string Serialize(const ListContent& content);
ListContent DeserializeList(std::string_view bytes);

// The contents of one run's files, by path (and registration number for a
// List). Safe to use from several threads.
class FileContents {
public:
    explicit FileContents(std::size_t memoryBudget = kDefaultBudget) : store_(memoryBudget) {}

    // What waits in memory: little, since a run's peak is the largest
    // document it parses while the records of all files read before it wait.
    static constexpr std::size_t kDefaultBudget = std::size_t{1} << 20;

    // An individual-data file, in the form IsFileWriter gives.
    void PutIndividualData(const std::string& path, const std::string& bytes);
    std::optional<std::string> TakeIndividualData(const std::string& path);
    void PutList(const std::string& path, const std::string& regNum, const std::string& bytes);
    std::optional<ListContent> TakeList(const std::string& path, const std::string& regNum);

private:
    std::optional<std::string> Take(const std::string& key);

    ContentStore store_;
    std::mutex mutex_;
    std::unordered_map<std::string, ContentStore::Handle> handles_;
};

}  // namespace veltran
