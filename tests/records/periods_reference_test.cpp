// The joining of a person's periods found through indexes gives exactly what
// the rule's plain front-to-back search gives, on many random persons. The
// plain search is kept here as the reference: it is the rule as written, and
// quadratic in the number of periods.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "records/codes.h"
#include "records/records.h"

namespace veltran {
namespace {

int SaturatedSum(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

bool SameKind(const WorkPeriod& e, const WorkPeriod& p) {
    if (e.basis != p.basis || e.positionCode != p.positionCode) return false;
    if (!RatesAgree(p.rate, e.rate)) return false;
    return HasWorkedTime(e) == HasWorkedTime(p);
}

PeriodList ReferenceByCode(const PeriodList& periods) {
    PeriodList byCode;
    for (const auto& period : periods) {
        const WorkPeriod& p = period;
        bool matched = false;
        for (auto& e : byCode) {
            if (e.basis != p.basis || e.positionCode != p.positionCode) continue;
            matched = true;
            if (e.start > p.start) e.start = p.start;
            if (e.end < p.end) e.end = p.end;
        }
        if (!matched) byCode.push_back(CopyPeriod(p));
    }
    return byCode;
}

// `periods` already sorted by start, as BuildPeriodsJoined takes them.
PeriodList ReferenceJoined(const PeriodList& periods) {
    PeriodList joined;
    for (const auto& period : periods) {
        const WorkPeriod& p = period;
        bool done = false;
        for (auto& e : joined) {
            if (!SameKind(e, p)) continue;
            if (e.start - p.end == 1) {
                e.start = p.start;
            } else if (p.start - e.end == 1) {
                e.end = p.end;
            } else {
                continue;
            }
            if (e.rate > 1.0) e.rate = 1.0;
            e.workedMonths = SaturatedSum(e.workedMonths, p.workedMonths);
            e.workedDays = SaturatedSum(e.workedDays, p.workedDays);
            done = true;
            break;
        }
        if (!done) joined.push_back(CopyPeriod(p));
    }
    PeriodList target;
    for (const auto& entry : joined) {
        const WorkPeriod& p = entry;
        bool done = false;
        for (auto& e : target) {
            if (e.basis == p.basis && e.positionCode == p.positionCode && e.start == p.start &&
                e.end == p.end) {
                e.rate += p.rate;
                if (e.rate > 1.0) e.rate = 1.0;
                done = true;
                break;
            }
        }
        if (!done) target.push_back(CopyPeriod(p));
    }
    return target;
}

std::string Describe(const PeriodList& list) {
    std::string text;
    for (const auto& p : list) {
        text += p.basis + "|" + p.positionCode + "|" + std::to_string(p.start) + "|" +
                std::to_string(p.end) + "|" + std::to_string(p.rate) + "|" +
                std::to_string(p.workedMonths) + "|" + std::to_string(p.workedDays) + "|" +
                std::to_string(p.weightedDays) + "\n";
    }
    return text;
}

// Periods over a few weeks, so that many touch; few kinds, so that many share
// one; worked times that can cancel out, rates of both classes, a period
// that ends before it starts now and then.
Person RandomPerson(std::mt19937& random, int count) {
    const char* bases[] = {"27-1", "28-ГД", "27-1,28-ГД"};
    const char* codes[] = {"", "1010100А"};
    const double rates[] = {0, 0.25, 0.5, 1, 1.5, 2};
    const int worked[] = {0, 0, 1, -1, 2};
    Person person;
    for (int i = 0; i < count; ++i) {
        WorkPeriod p;
        const int start = static_cast<int>(random() % 15);
        const int length = static_cast<int>(random() % 6) - (random() % 3 == 0 ? 4 : 0);
        p.start = 40000 + start;
        p.end = p.start + length;
        p.basis = bases[random() % 3];
        p.positionCode = codes[random() % 2];
        p.rate = rates[random() % 6];
        p.workedMonths = worked[random() % 5];
        p.workedDays = worked[random() % 5];
        p.weightedDays = i;  // tells which period an entry was copied from
        person.periods.push_back(std::move(p));
    }
    return person;
}

TEST(PeriodsAgainstTheRule, ByCodeAndJoinedAsAFrontToBackSearchGivesThem) {
    std::mt19937 random(20101231);
    for (int round = 0; round < 3000; ++round) {
        // Few periods are searched, many indexed: both sides of that line.
        Person person = RandomPerson(random, 1 + static_cast<int>(random() % 60));
        const PeriodList byCode = ReferenceByCode(person.periods);
        BuildPeriodsByCode(person);
        ASSERT_EQ(Describe(person.periodsByCode), Describe(byCode)) << "round " << round;

        BuildPeriodsJoined(person);
        PeriodList byStart;
        for (const auto& period : person.periods) byStart.push_back(CopyPeriod(period));
        std::stable_sort(byStart.begin(), byStart.end(), [](const auto& a, const auto& b) {
            return ComparePeriodsByStart(a, b) < 0;
        });
        const PeriodList joined = ReferenceJoined(byStart);
        ASSERT_EQ(Describe(person.joinedPeriods), Describe(joined)) << "round " << round;
    }
}

}  // namespace
}  // namespace veltran
