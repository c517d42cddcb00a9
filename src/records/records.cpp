#include "records/records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "records/codes.h"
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

std::unique_ptr<WorkPeriod> CopyPeriod(const WorkPeriod& period) {
    auto copy = std::make_unique<WorkPeriod>(period);
    copy->countedInStaffing = false;
    copy->matched = false;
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

void BuildPeriodsByCode(Person& person) {
    if (person.periods.empty()) return;
    PeriodList& byCode = person.periodsByCode;
    byCode.push_back(CopyPeriod(*person.periods.front()));
    for (std::size_t i = 1; i < person.periods.size(); ++i) {
        const WorkPeriod& p = *person.periods[i];
        // Keys are unique in the target, so at most one entry matches.
        bool matched = false;
        for (const auto& e : byCode) {
            if (e->basis != p.basis || e->positionCode != p.positionCode) continue;
            matched = true;
            if (e->start > p.start) e->start = p.start;
            if (e->end < p.end) e->end = p.end;
        }
        if (!matched) byCode.push_back(CopyPeriod(p));
    }
}

namespace {

// a + b held within int, whatever the input's counts are.
int SaturatedSum(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Periods that may join end to start: same basis and code, rates of one
// kind, both or neither with an actually-worked block.
bool SameKind(const WorkPeriod& e, const WorkPeriod& p) {
    if (e.basis != p.basis || e.positionCode != p.positionCode) return false;
    if (!RatesAgree(p.rate, e.rate)) return false;
    return HasWorkedTime(e) == HasWorkedTime(p);
}

}  // namespace

void BuildPeriodsJoined(Person& person) {
    if (person.periods.empty()) return;
    // Stable, so periods starting on one day keep their reading order, which
    // decides which of them join.
    std::stable_sort(
        person.periods.begin(), person.periods.end(),
        [](const std::unique_ptr<WorkPeriod>& a, const std::unique_ptr<WorkPeriod>& b) {
            return ComparePeriodsByStart(*a, *b) < 0;
        });

    // Phase 1: join periods that touch end to start.
    PeriodList joined;
    joined.push_back(CopyPeriod(*person.periods.front()));
    for (std::size_t i = 1; i < person.periods.size(); ++i) {
        const WorkPeriod& p = *person.periods[i];
        bool done = false;
        for (const auto& e : joined) {
            if (!SameKind(*e, p)) continue;
            if (e->start - p.end == 1) {
                e->start = p.start;
            } else if (p.start - e->end == 1) {
                e->end = p.end;
            } else {
                continue;
            }
            if (e->rate > 1.0) e->rate = 1.0;
            e->workedMonths =
                SaturatedSum(e->workedMonths, p.workedMonths);  // counts come from the input
            e->workedDays = SaturatedSum(e->workedDays, p.workedDays);
            done = true;
            break;
        }
        if (!done) joined.push_back(CopyPeriod(p));
    }

    // Phase 2: combine entries with identical dates by adding their rates.
    PeriodList& target = person.joinedPeriods;
    target.push_back(CopyPeriod(*joined.front()));
    for (std::size_t i = 1; i < joined.size(); ++i) {
        const WorkPeriod& p = *joined[i];
        bool done = false;
        for (const auto& e : target) {
            if (e->basis == p.basis && e->positionCode == p.positionCode && e->start == p.start &&
                e->end == p.end) {
                e->rate += p.rate;
                if (e->rate > 1.0) e->rate = 1.0;
                done = true;
                break;
            }
        }
        if (!done) target.push_back(CopyPeriod(p));
    }
}

}  // namespace veltran
