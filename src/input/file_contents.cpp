/*
 * Turns what an individual-data file or a List yields into compact bytes and keeps them until they
 * are taken. IsFileWriter writes a pack label, then each record behind a true mark, then a false
 * mark and an optional failure. IsFileReader walks the same bytes back in that order, so Next must
 * be called until it returns false before Failure is read. Serialize and DeserializeList do the
 * same for a List's content. FileContents files the bytes in a content store under a key of kind,
 * path and number, and hands each one out once.
 */
#include "input/file_contents.h"

#include <exception>
#include <new>
#include <utility>

#include "records/binary.h"
#include "records/failure.h"

namespace veltran {

void Raise(const ReadFailure& failure) {
    throw RunFailure(failure.message);
}

// Must be called inside a catch handler, since it rethrows the exception being handled. Out of
// memory and other standard exceptions are prefixed with `where`. A RunFailure keeps its own
// message unprefixed. Anything not derived from std::exception passes through.
ReadFailure CurrentReadFailure(const std::string& where) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return {where + ": " + kOutOfMemory};
    } catch (const RunFailure& error) {
        return {error.what()};
    } catch (const std::exception& error) {
        return {where + ": " + error.what()};
    }
}

namespace {

// A presence flag, then the message only when there is one; ReadFailureFrom reads them back in the
// same order.
void Write(BinaryWriter& out, const std::optional<ReadFailure>& failure) {
    out.Bool(failure.has_value());
    if (failure) out.Text(failure->message);
}

std::optional<ReadFailure> ReadFailureFrom(BinaryReader& in) {
    if (!in.Bool()) return std::nullopt;
    return ReadFailure{in.Text()};
}

// The field order here and in ReadPeriod must match exactly. The counts go out as signed values
// and are narrowed back to 32 bits when read.
void Write(BinaryWriter& out, const WorkPeriod& p) {
    out.Double(p.start);
    out.Double(p.end);
    out.Text(p.basis);
    out.Text(p.positionCode);
    out.Double(p.rate);
    out.Double(p.weightedDays);
    out.Signed(p.workedMonths);
    out.Signed(p.workedDays);
}

void ReadPeriod(BinaryReader& in, WorkPeriod& p) {
    p.start = in.Double();
    p.end = in.Double();
    p.basis = in.Text();
    p.positionCode = in.Text();
    p.rate = in.Double();
    p.weightedDays = in.Double();
    p.workedMonths = static_cast<std::int32_t>(in.Signed());
    p.workedDays = static_cast<std::int32_t>(in.Signed());
}

// A person as read: its pack label is the file's, written once there.
void Write(BinaryWriter& out, const Person& person) {
    out.Text(person.surname);
    out.Text(person.firstName);
    out.Text(person.patronymic);
    out.Text(person.insuranceNumber);
    out.Signed(person.numberInPack);
    // The period count comes first so the reader knows how many periods follow and can reserve
    // them. Fields such as periodsByCode and joinedPeriods are not written; a person read back has
    // them as EmptyPerson leaves them.
    out.Unsigned(person.periods.size());
    for (const WorkPeriod& period : person.periods) Write(out, period);
}

// Into an empty person.
void ReadPerson(BinaryReader& in, const std::string& packLabel, Person& person) {
    person.surname = in.Text();
    person.firstName = in.Text();
    person.patronymic = in.Text();
    person.insuranceNumber = in.Text();
    // Every person of a file gets the label written once for it; List beneficiaries get an empty
    // one.
    person.packLabel = packLabel;
    person.numberInPack = static_cast<std::int32_t>(in.Signed());
    const std::size_t periods = in.Count();
    person.periods.reserve(periods);
    for (std::size_t i = 0; i < periods; ++i) ReadPeriod(in, person.periods.emplace_back());
}

void Write(BinaryWriter& out, const AdditionalInfoWarning& w) {
    // Ten fields in this fixed order; ReadAdditionalInfo lists the same members in the same order,
    // and any change must be made in both.
    for (const std::string* text :
         {&w.packLabel, &w.numberInPack, &w.shortName, &w.children, &w.maternity, &w.seasonal,
          &w.unpaidLeave, &w.penal, &w.periodsWithoutCode, &w.insuranceNumber}) {
        out.Text(*text);
    }
}

AdditionalInfoWarning ReadAdditionalInfo(BinaryReader& in) {
    AdditionalInfoWarning w;
    for (std::string* text :
         {&w.packLabel, &w.numberInPack, &w.shortName, &w.children, &w.maternity, &w.seasonal,
          &w.unpaidLeave, &w.penal, &w.periodsWithoutCode, &w.insuranceNumber}) {
        *text = in.Text();
    }
    return w;
}

void Write(BinaryWriter& out, const HoursWarning& w) {
    out.Text(w.packLabel);
    out.Text(w.shortName);
    out.Signed(w.numberInPack);
    out.Text(w.insuranceNumber);
    out.Unsigned(w.periods.size());
    // Each period's four fields are written inline, behind the count.
    for (const HoursPeriod& p : w.periods) {
        out.Double(p.start);
        out.Double(p.end);
        out.Text(p.hours);
        out.Text(p.minutes);
    }
}

HoursWarning ReadHours(BinaryReader& in) {
    HoursWarning w;
    w.packLabel = in.Text();
    w.shortName = in.Text();
    w.numberInPack = static_cast<std::int32_t>(in.Signed());
    w.insuranceNumber = in.Text();
    const std::size_t periods = in.Count();
    for (std::size_t i = 0; i < periods; ++i) {
        HoursPeriod p;
        p.start = in.Double();
        p.end = in.Double();
        p.hours = in.Text();
        p.minutes = in.Text();
        w.periods.push_back(std::move(p));
    }
    return w;
}

// One key for a kind, a path and a number, whatever characters they hold.
std::string Key(std::string_view kind, const std::string& path, const std::string& regNum) {
    // The path's length makes the split unambiguous. Without it, path "ab" with number "c" and
    // path "a" with number "bc" would both end in "abc". With it they give "list:2:abc" and
    // "list:1:abc".
    return std::string(kind) + ":" + std::to_string(path.size()) + ":" + path + regNum;
}

}  // namespace

// The person is left alone, so its allocation can be reused by EmptyPerson.
void Clear(RecordContent& record) {
    record.headerFailure.reset();
    record.numberText.clear();
    record.insuranceNumber.clear();
    record.surname.clear();
    record.firstName.clear();
    record.patronymic.clear();
    record.bodyFailure.reset();
    record.additionalInfo.reset();
    record.hours.reset();
}

Person& EmptyPerson(RecordContent& record) {
    // Only the first use allocates; later calls reset each field in place, so the vectors keep
    // their capacity from record to record.
    if (!record.person) {
        record.person = std::make_unique<Person>();
        return *record.person;
    }
    Person& person = *record.person;
    person.surname.clear();
    person.firstName.clear();
    person.patronymic.clear();
    person.insuranceNumber.clear();
    person.packLabel.clear();
    person.numberInPack = 0;
    person.periods.clear();
    person.inIndividualData = false;
    person.periodsByCode.clear();
    person.joinedPeriods.clear();
    return person;
}

namespace {

// The leading true is the record mark that Next looks for. A header failure ends the record right
// after it, and a body failure ends it after the names. Otherwise `r.person` must be set, since it
// is dereferenced.
void WriteRecord(BinaryWriter& out, const RecordContent& r) {
    out.Bool(true);
    Write(out, r.headerFailure);
    if (r.headerFailure) return;
    out.Text(r.numberText);
    out.Text(r.insuranceNumber);
    out.Text(r.surname);
    out.Text(r.firstName);
    out.Text(r.patronymic);
    Write(out, r.bodyFailure);
    if (r.bodyFailure) return;
    Write(out, *r.person);
    out.Bool(r.additionalInfo.has_value());
    if (r.additionalInfo) Write(out, *r.additionalInfo);
    out.Bool(r.hours.has_value());
    if (r.hours) Write(out, *r.hours);
}

// Runs `write` on `out` whole or not at all: when memory runs out halfway, the
// form stays as it was, and the failure is reported as such rather than as
// damaged data when the form is read back.
template <class Fn>
void WriteWhole(BinaryWriter& out, Fn write) {
    // On any exception the buffer is cut back to this offset before rethrowing, so a half-written
    // record never reaches the bytes.
    const std::size_t before = out.Size();
    try {
        write();
    } catch (...) {
        out.Truncate(before);
        throw;
    }
}

}  // namespace

// Each record follows a mark that one does; a mark that none does ends them.
void IsFileWriter::PackLabel(const std::string& label) {
    // IsFileReader reads the label as the first text, so this must come once and before the first
    // Add.
    WriteWhole(out_, [&] { out_.Text(label); });
    labelled_ = true;
}

void IsFileWriter::Add(const RecordContent& record) {
    WriteWhole(out_, [&] { WriteRecord(out_, record); });
}

std::string IsFileWriter::Finish(const std::optional<ReadFailure>& failure) {
    // A file with no records still needs the leading label the reader expects.
    if (!labelled_) PackLabel({});
    // The false mark ends the records and is followed by the file's optional failure.
    out_.Bool(false);
    Write(out_, failure);
    return out_.TakeBytes();
}

// The label is read at construction, so the first Next starts at the first record mark.
IsFileReader::IsFileReader(std::string_view bytes) : in_(bytes), packLabel_(in_.Text()) {}

// Returns false at the end mark. A record with a failure returns true with only the fields before
// that failure filled; Clear first keeps a previous record's values out of them.
bool IsFileReader::Next(RecordContent& r) {
    if (!in_.Bool()) return false;
    Clear(r);
    r.headerFailure = ReadFailureFrom(in_);
    if (r.headerFailure) return true;
    r.numberText = in_.Text();
    r.insuranceNumber = in_.Text();
    r.surname = in_.Text();
    r.firstName = in_.Text();
    r.patronymic = in_.Text();
    r.bodyFailure = ReadFailureFrom(in_);
    if (r.bodyFailure) return true;
    ReadPerson(in_, packLabel_, EmptyPerson(r));
    if (in_.Bool()) r.additionalInfo = ReadAdditionalInfo(in_);
    if (in_.Bool()) r.hours = ReadHours(in_);
    return true;
}

// Meaningful only after Next has returned false, when the trailing failure is next in the bytes.
std::optional<ReadFailure> IsFileReader::Failure() {
    return ReadFailureFrom(in_);
}

std::string Serialize(const ListContent& content) {
    BinaryWriter out;
    out.Unsigned(content.positions.size());
    for (const auto& position : content.positions) {
        out.Text(position->profession);
        out.Double(position->staffingDays);
        out.Text(position->basis);
        out.Text(position->positionCode);
        out.Double(position->staffCount);
    }
    out.Unsigned(content.beneficiaries.size());
    for (const auto& person : content.beneficiaries) Write(out, *person);
    out.Unsigned(content.messages.size());
    for (const Message& message : content.messages) {
        // The level is stored as one flag: Error gives true, and any other level is read back as
        // Warning.
        out.Bool(message.level == MessageLevel::Error);
        out.Text(message.text);
    }
    out.Double(content.heatingDays);
    out.Double(content.navigationDays);
    Write(out, content.failure);
    return out.TakeBytes();
}

// Reads the fields in exactly the order Serialize writes them.
ListContent DeserializeList(std::string_view bytes) {
    BinaryReader in(bytes);
    ListContent content;
    const std::size_t positions = in.Count();
    for (std::size_t i = 0; i < positions; ++i) {
        auto position = std::make_unique<StaffingPosition>();
        position->profession = in.Text();
        position->staffingDays = in.Double();
        position->basis = in.Text();
        position->positionCode = in.Text();
        position->staffCount = in.Double();
        content.positions.push_back(std::move(position));
    }
    const std::size_t beneficiaries = in.Count();
    for (std::size_t i = 0; i < beneficiaries; ++i) {
        // Beneficiaries of a List carry no pack label.
        ReadPerson(in, {}, *content.beneficiaries.emplace_back(std::make_unique<Person>()));
    }
    const std::size_t messages = in.Count();
    for (std::size_t i = 0; i < messages; ++i) {
        const MessageLevel level = in.Bool() ? MessageLevel::Error : MessageLevel::Warning;
        content.messages.push_back({level, in.Text()});
    }
    content.heatingDays = in.Double();
    content.navigationDays = in.Double();
    content.failure = ReadFailureFrom(in);
    return content;
}

void FileContents::PutIndividualData(const std::string& path, const std::string& bytes) {
    // The store work is done before locking, so the mutex covers only the map update.
    const ContentStore::Handle handle = store_.Put(bytes);
    const std::lock_guard<std::mutex> lock(mutex_);
    handles_[Key("is", path, {})] = handle;
}

std::optional<std::string> FileContents::TakeIndividualData(const std::string& path) {
    // Individual data is keyed by path alone, with an empty number.
    return Take(Key("is", path, {}));
}

void FileContents::PutList(const std::string& path, const std::string& regNum,
                           const std::string& bytes) {
    const ContentStore::Handle handle = store_.Put(bytes);
    const std::lock_guard<std::mutex> lock(mutex_);
    handles_[Key("list", path, regNum)] = handle;
}

std::optional<ListContent> FileContents::TakeList(const std::string& path,
                                                  const std::string& regNum) {
    std::optional<std::string> bytes = Take(Key("list", path, regNum));
    // Bytes are turned back into a ListContent only when the key was present.
    if (!bytes) return std::nullopt;
    return DeserializeList(*bytes);
}

// The handle is removed under the lock, so each stored content can be taken only once and a second
// take gives nothing. The store's own Take runs after the lock is released.
std::optional<std::string> FileContents::Take(const std::string& key) {
    ContentStore::Handle handle;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        auto found = handles_.find(key);
        if (found == handles_.end()) return std::nullopt;
        handle = found->second;
        handles_.erase(found);
    }
    return store_.Take(handle);
}

}  // namespace veltran
