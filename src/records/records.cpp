#include "records/records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "records/codes.h"
#include "records/hashing.h"
#include "records/text.h"

namespace veltran {

const char* ColorOf(MessageLevel level) {
    return level == MessageLevel::Error ? "red" : "blue";
}

void AddMessage(Enterprise& enterprise, MessageLevel level, std::string text) {
    enterprise.messages.push_back({level, std::move(text)});
}

std::string ShortName(const Person& person) {
    std::string name = person.surname + " ";
    // An empty first name gives no initial and no lone ".".
    if (!person.firstName.empty()) name += FirstChar(person.firstName) + ".";
    if (!person.patronymic.empty()) name += FirstChar(person.patronymic) + ".";
    return name;
}

RepeatedNumber MakeRepeatedNumber(const Person& earlier, const std::string& packLabel,
                                  const std::string& numberInPack, const std::string& surname,
                                  const std::string& firstName, const std::string& patronymic) {
    RepeatedNumber error;
    error.earlierPack = earlier.packLabel;
    error.earlierNumberInPack = std::to_string(earlier.numberInPack);
    error.insuranceNumber = earlier.insuranceNumber;
    error.laterNumberInPack = numberInPack;
    error.laterPack = packLabel;
    error.laterSurname = surname;
    error.earlierSurname = earlier.surname;
    error.earlierFirstName = earlier.firstName;
    error.laterFirstName = firstName;
    error.earlierPatronymic = earlier.patronymic;
    error.laterPatronymic = patronymic;
    return error;
}

AdditionalInfoWarning MakeAdditionalInfoWarning(const Person& person, std::string children,
                                                std::string maternity, std::string seasonal,
                                                std::string unpaidLeave, std::string penal,
                                                std::string periodsNoCode) {
    AdditionalInfoWarning warning;
    warning.packLabel = person.packLabel;
    warning.numberInPack = std::to_string(person.numberInPack);
    warning.shortName = ShortName(person);
    warning.children = std::move(children);
    warning.maternity = std::move(maternity);
    warning.seasonal = std::move(seasonal);
    warning.unpaidLeave = std::move(unpaidLeave);
    warning.penal = std::move(penal);
    warning.periodsWithoutCode = std::move(periodsNoCode);
    warning.insuranceNumber = person.insuranceNumber;
    return warning;
}

HoursWarning MakeHoursWarning(const Person& person) {
    HoursWarning warning;
    warning.packLabel = person.packLabel;
    warning.shortName = ShortName(person);
    warning.numberInPack = person.numberInPack;
    warning.insuranceNumber = person.insuranceNumber;
    return warning;
}

bool HasWorkedTime(const WorkPeriod& period) {
    return period.workedMonths != 0 || period.workedDays != 0;
}

double SetWeightedDays(WorkPeriod& period, Date start, Date end, double factor) {
    period.weightedDays = (end - start + 1) * factor;
    return period.weightedDays;
}

double StaffingDays(int year, const std::string& code, Date start, Date end, double staffCount,
                    double heatingDays, double navigationDays) {
    // Heating-season and navigation jobs are staffed for their seasons only.
    if (IsHeatingSeasonCode(code) && heatingDays != 0) return heatingDays * staffCount;
    if (IsNavigationCode(code) && navigationDays != 0) return navigationDays * staffCount;
    // Calendar rule: the start is bounded by the year, the end only replaced
    // when missing, so an end in the next year counts its days too.
    const Date yearStart = YearStart(year);
    if (start < yearStart) start = yearStart;
    if (end == 0) end = YearEnd(year);
    return (end - start + 1) * staffCount;
}

int ComparePeriodsByStart(const WorkPeriod& a, const WorkPeriod& b) {
    const double dayA = std::floor(a.start);
    const double dayB = std::floor(b.start);
    if (dayA < dayB) return -1;
    if (dayA > dayB) return 1;
    return 0;
}

WorkPeriod CopyPeriod(const WorkPeriod& period) {
    WorkPeriod copy = period;
    copy.countedInStaffing = false;
    copy.matched = false;
    return copy;
}

StaffingPosition* FindPosition(const std::string& basis, const std::string& positionCode,
                               const std::vector<std::unique_ptr<StaffingPosition>>& positions) {
    const std::string code = UpperRu(positionCode);
    for (const auto& position : positions) {
        if (position->basis == basis && position->positionCode == code) return position.get();
    }
    return nullptr;
}

Person* FindPerson(const std::string& insuranceNumber, const PersonList& persons) {
    for (const auto& person : persons) {
        if (person->insuranceNumber == insuranceNumber) return person.get();
    }
    return nullptr;
}

PersonIndex IndexPersons(const PersonList& persons) {
    PersonIndex index;
    index.Reserve(persons.size());
    for (const auto& person : persons) index.TryAdd(person.get());
    return index;
}

namespace {

// Up to this many periods a person's lists are searched front to back;
// beyond it they are indexed. Both give the same entries; the search is the
// cheaper for the few periods most persons have.
constexpr std::size_t kScanLimit = 24;

// (basis, code): the key of a period's staffing position.
struct CodeKey {
    std::string_view basis;
    std::string_view positionCode;
    bool operator==(const CodeKey&) const = default;
};

struct CodeKeyHash {
    std::size_t operator()(const CodeKey& key) const {
        const std::hash<std::string_view> hash;
        return HashCombine(hash(key.basis), hash(key.positionCode));
    }
};

}  // namespace

void BuildPeriodsByCode(Person& person) {
    if (person.periods.empty()) return;
    PeriodList& byCode = person.periodsByCode;
    // Keys are unique in the target, so at most one entry matches. A few
    // periods are searched; many are looked up.
    // Room for every entry first: the index keys on the entries' own texts.
    byCode.reserve(byCode.size() + person.periods.size());
    std::unordered_map<CodeKey, WorkPeriod*, CodeKeyHash> entryOf;
    const bool indexed = person.periods.size() > kScanLimit;
    for (const WorkPeriod& p : person.periods) {
        WorkPeriod* entry = nullptr;
        if (indexed) {
            auto found = entryOf.find(CodeKey{p.basis, p.positionCode});
            if (found != entryOf.end()) entry = found->second;
        } else {
            for (WorkPeriod& e : byCode) {
                if (e.basis == p.basis && e.positionCode == p.positionCode) entry = &e;
            }
        }
        if (entry) {
            if (entry->start > p.start) entry->start = p.start;
            if (entry->end < p.end) entry->end = p.end;
            continue;
        }
        byCode.push_back(CopyPeriod(p));
        const WorkPeriod& added = byCode.back();
        if (indexed) entryOf.emplace(CodeKey{added.basis, added.positionCode}, &byCode.back());
    }
}

namespace {

// a + b held within int, whatever the input's counts are.
int SaturatedSum(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Periods that may join end to start are of one kind: same basis and code,
// rates that agree, both or neither with an actually-worked block. Rates agree
// exactly when both are a full rate or more or both are the same share, so a
// rate's class is "full" or its value.
struct JoinKind {
    std::string_view basis;
    std::string_view positionCode;
    bool fullRate = false;
    double rate = 0;  // when not a full rate
    bool worked = false;
    bool operator==(const JoinKind&) const = default;
};

JoinKind KindOf(const WorkPeriod& period) {
    JoinKind kind{period.basis, period.positionCode, period.rate >= 1.0, 0, HasWorkedTime(period)};
    if (!kind.fullRate) kind.rate = period.rate;
    return kind;
}

struct JoinKindHash {
    std::size_t operator()(const JoinKind& kind) const {
        std::size_t h = CodeKeyHash{}(CodeKey{kind.basis, kind.positionCode});
        h = HashCombine(h, kind.fullRate ? 1 : HashNumber(kind.rate));
        return HashCombine(h, kind.worked ? 1 : 0);
    }
};

// Kinds numbered in the order first met, so that the join index keys on a
// number and a day rather than hashing a kind's texts at every step. A kind
// unequal to itself (a NaN rate) equals nothing: it gets a number of its own
// each time and is not kept, since all such kinds would share one bucket.
class KindNumbers {
public:
    std::uint32_t Of(const JoinKind& kind) {
        if (!(kind == kind)) return next_++;
        const auto [found, added] = numbers_.try_emplace(kind, next_);
        if (added) ++next_;
        return found->second;
    }

private:
    std::unordered_map<JoinKind, std::uint32_t, JoinKindHash> numbers_;
    std::uint32_t next_ = 0;
};

// A kind, by its number, and one boundary day of an entry.
struct KindDay {
    std::uint32_t kind = 0;
    Date day = 0;
    bool operator==(const KindDay&) const = default;
};

struct KindDayHash {
    std::size_t operator()(const KindDay& key) const {
        return HashCombine(key.kind, HashNumber(key.day));
    }
};

// The joined entries by kind and first day, and by kind and last day; each key
// to its entries in the order they were made, so that the lowest one is the
// first a front-to-back search would meet.
class JoinIndex {
public:
    void Add(std::size_t index, std::uint32_t kind, const WorkPeriod& entry) {
        byStart_[KindDay{kind, entry.start}].insert(index);
        byEnd_[KindDay{kind, entry.end}].insert(index);
    }
    // An entry of this kind now starts (or ends) on another day.
    void MoveStart(std::size_t index, std::uint32_t kind, Date from, Date to) {
        Erase(byStart_, KindDay{kind, from}, index);
        byStart_[KindDay{kind, to}].insert(index);
    }
    void MoveEnd(std::size_t index, std::uint32_t kind, Date from, Date to) {
        Erase(byEnd_, KindDay{kind, from}, index);
        byEnd_[KindDay{kind, to}].insert(index);
    }
    void Remove(std::size_t index, std::uint32_t kind, Date start, Date end) {
        Erase(byStart_, KindDay{kind, start}, index);
        Erase(byEnd_, KindDay{kind, end}, index);
    }
    // The first entry of this kind starting on `day`, or ending on it.
    std::optional<std::size_t> FirstStartingOn(std::uint32_t kind, Date day) const {
        return First(byStart_, KindDay{kind, day});
    }
    std::optional<std::size_t> FirstEndingOn(std::uint32_t kind, Date day) const {
        return First(byEnd_, KindDay{kind, day});
    }

private:
    using Map = std::unordered_map<KindDay, std::set<std::size_t>, KindDayHash>;
    static void Erase(Map& map, const KindDay& key, std::size_t index) {
        auto found = map.find(key);
        if (found == map.end()) return;
        found->second.erase(index);
        if (found->second.empty()) map.erase(found);
    }
    static std::optional<std::size_t> First(const Map& map, const KindDay& key) {
        auto found = map.find(key);
        if (found == map.end()) return std::nullopt;
        return *found->second.begin();
    }
    Map byStart_;
    Map byEnd_;
};

// Entries of one (basis, code, first day, last day).
struct DatesKey {
    CodeKey code;
    Date start = 0;
    Date end = 0;
    bool operator==(const DatesKey&) const = default;
};

struct DatesKeyHash {
    std::size_t operator()(const DatesKey& key) const {
        return HashCombine(HashCombine(CodeKeyHash{}(key.code), HashNumber(key.start)),
                           HashNumber(key.end));
    }
};

// Periods that may join end to start: same basis and code, rates of one
// kind, both or neither with an actually-worked block.
bool SameKind(const WorkPeriod& e, const WorkPeriod& p) {
    if (e.basis != p.basis || e.positionCode != p.positionCode) return false;
    if (!RatesAgree(p.rate, e.rate)) return false;
    return HasWorkedTime(e) == HasWorkedTime(p);
}

void Join(WorkPeriod& e, const WorkPeriod& p, bool atStart) {
    if (atStart) {
        e.start = p.start;
    } else {
        e.end = p.end;
    }
    if (e.rate > 1.0) e.rate = 1.0;
    e.workedMonths = SaturatedSum(e.workedMonths, p.workedMonths);  // counts from the input
    e.workedDays = SaturatedSum(e.workedDays, p.workedDays);
}

// Each period joins the first entry of its kind that it touches (the entry
// starting the day after it ends, or ending the day before it starts); else
// it starts an entry of its own.
void JoinBySearch(const std::vector<const WorkPeriod*>& periods, PeriodList& joined) {
    for (const WorkPeriod* period : periods) {
        const WorkPeriod& p = *period;
        bool done = false;
        for (WorkPeriod& e : joined) {
            if (!SameKind(e, p)) continue;
            if (e.start - p.end == 1) {
                Join(e, p, true);
            } else if (p.start - e.end == 1) {
                Join(e, p, false);
            } else {
                continue;
            }
            done = true;
            break;
        }
        if (!done) joined.push_back(CopyPeriod(p));
    }
}

// The same through an index that finds that first entry without a scan; an
// entry's days and kind change as it grows.
void JoinByIndex(const std::vector<const WorkPeriod*>& periods, PeriodList& joined) {
    KindNumbers kinds;
    JoinIndex index;
    for (const WorkPeriod* period : periods) {
        const WorkPeriod& p = *period;
        const JoinKind kind = KindOf(p);
        const std::uint32_t number = kinds.Of(kind);
        const std::optional<std::size_t> before = index.FirstStartingOn(number, p.end + 1);
        const std::optional<std::size_t> after = index.FirstEndingOn(number, p.start - 1);
        if (!before && !after) {
            joined.push_back(CopyPeriod(p));
            index.Add(joined.size() - 1, number, joined.back());
            continue;
        }
        // The first of the two; an entry that is both is joined at its start.
        const std::size_t at = before && (!after || *before <= *after) ? *before : *after;
        const bool atStart = before && at == *before;
        WorkPeriod& e = joined[at];
        const Date start = e.start;
        const Date end = e.end;
        Join(e, p, atStart);
        // Joining may end the entry's kind: summed worked counts may cancel.
        const JoinKind now = KindOf(e);
        if (now == kind) {
            if (atStart) {
                index.MoveStart(at, number, start, e.start);
            } else {
                index.MoveEnd(at, number, end, e.end);
            }
        } else {
            index.Remove(at, number, start, end);
            index.Add(at, kinds.Of(now), e);
        }
    }
}

}  // namespace

void BuildPeriodsJoined(Person& person) {
    if (person.periods.empty()) return;
    PeriodList& target = person.joinedPeriods;
    // Most persons have one period: nothing joins it, nothing combines with it.
    if (person.periods.size() == 1 && target.empty()) {
        target.push_back(CopyPeriod(person.periods.front()));
        return;
    }
    // Stable, so periods starting on one day keep their reading order, which
    // decides which of them join. The periods themselves stay in reading
    // order: the comparison of periods of equal dates reads them in that
    // order, also when it makes its findings again for the protocol.
    std::vector<const WorkPeriod*> byStart;
    byStart.reserve(person.periods.size());
    for (const WorkPeriod& period : person.periods) byStart.push_back(&period);
    const auto earlier = [](const WorkPeriod* a, const WorkPeriod* b) {
        return ComparePeriodsByStart(*a, *b) < 0;
    };
    // Most persons' periods are written in order already; sorting them again
    // would leave them as they are (days are whole numbers, never NaN).
    if (!std::is_sorted(byStart.begin(), byStart.end(), earlier)) {
        std::stable_sort(byStart.begin(), byStart.end(), earlier);
    }

    // Phase 1: periods that touch end to start are joined. There are never
    // more entries than periods, and the join index keys on the entries' texts.
    PeriodList joined;
    joined.reserve(byStart.size());
    if (byStart.size() <= kScanLimit) {
        JoinBySearch(byStart, joined);
    } else {
        JoinByIndex(byStart, joined);
    }

    // Phase 2: entries of identical dates are combined by adding their rates.
    // Room for all first: the index keys on the entries' texts.
    target.reserve(target.size() + joined.size());
    const bool indexed = joined.size() > kScanLimit;
    std::unordered_map<DatesKey, WorkPeriod*, DatesKeyHash> entryOf;
    for (WorkPeriod& entry : joined) {
        const WorkPeriod& p = entry;
        const DatesKey key{CodeKey{p.basis, p.positionCode}, p.start, p.end};
        WorkPeriod* same = nullptr;
        if (indexed) {
            if (auto found = entryOf.find(key); found != entryOf.end()) same = found->second;
        } else {
            for (WorkPeriod& e : target) {
                if (e.basis == p.basis && e.positionCode == p.positionCode && e.start == p.start &&
                    e.end == p.end) {
                    same = &e;
                    break;
                }
            }
        }
        if (same) {
            same->rate += p.rate;
            if (same->rate > 1.0) same->rate = 1.0;
            continue;
        }
        // The joined entries are copies already, with their marks cleared.
        target.push_back(std::move(entry));
        WorkPeriod& added = target.back();
        if (indexed) {
            entryOf.emplace(
                DatesKey{CodeKey{added.basis, added.positionCode}, added.start, added.end}, &added);
        }
    }
}

}  // namespace veltran
