// The period comparison through indexes finds exactly what the rule's plain
// front-to-back search finds, in the same order, on many random pairs of an
// insured person and a beneficiary. The plain search is kept here as the
// reference: it is the rule as written, and quadratic in the periods.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reconcile/checks.h"
#include "records/codes.h"

namespace veltran {
namespace {

// Runs three passes in order. The first looks, for each insured period, at every beneficiary
// period with the same dates: same basis and code leads to the rate and worked-time checks, and
// any other key is a basis/code mismatch unless some beneficiary period is an exact twin. The
// second reports each pair of periodsByCode entries that share a key but not their dates. The
// third builds joined periods and pairs them greedily.
void ReferenceComparePeriods(ReconciliationResult& result, Person& insured, Person& beneficiary,
                             int year) {
    auto sameDates = [](const WorkPeriod& a, const WorkPeriod& b) {
        return a.start == b.start && a.end == b.end;
    };
    auto sameKey = [](const WorkPeriod& a, const WorkPeriod& b) {
        return a.basis == b.basis && a.positionCode == b.positionCode;
    };
    for (const auto& i : insured.periods) {
        // The twin flag is settled over the whole beneficiary list before the reporting loop, so a
        // twin placed after the other codes still silences them.
        bool twin = false;
        for (const auto& other : beneficiary.periods) {
            if (sameDates(other, i) && sameKey(other, i)) twin = true;
        }
        for (const auto& l : beneficiary.periods) {
            if (!sameDates(i, l)) continue;
            if (sameKey(i, l)) {
                CheckRateShare(result, insured, i, l);
                CheckWorkedTime(result, insured, i, l, year);
            } else if (!twin) {
                result.basisCodeMismatches.push_back(MakeBasisCodeMismatch(insured, i, l));
            }
        }
    }
    // Reads periodsByCode, which the caller must have built; every entry is compared with every
    // entry on the other side.
    for (const auto& i : insured.periodsByCode) {
        for (const auto& l : beneficiary.periodsByCode) {
            if (sameKey(i, l) && !sameDates(i, l)) {
                result.boundaryMismatches.push_back(MakeBoundaryMismatch(insured, i, l));
            }
        }
    }
    // Fills joinedPeriods on both persons and then sets their matched flags, so the reference
    // changes the persons it is given.
    BuildPeriodsJoined(insured);
    BuildPeriodsJoined(beneficiary);
    for (auto& i : insured.joinedPeriods) {
        for (auto& l : beneficiary.joinedPeriods) {
            // A beneficiary entry pairs at most once. The break lets each insured entry take only
            // the first agreeing one, in front-to-back order.
            if (l.matched) continue;
            if (sameKey(i, l) && sameDates(i, l) && RatesAgree(i.rate, l.rate)) {
                l.matched = true;
                i.matched = true;
                break;
            }
        }
    }
    for (const auto& i : insured.joinedPeriods) {
        if (!i.matched)
            result.actualPeriodsNotInNamedList.push_back(MakeUnmatchedPeriod(insured, i));
    }
    for (const auto& l : beneficiary.joinedPeriods) {
        if (!l.matched) {
            result.actualPeriodsNotInIndividualData.push_back(MakeUnmatchedPeriod(beneficiary, l));
        }
    }
}

// Every finding of the period comparison, in order, as text.
std::string Describe(const ReconciliationResult& r) {
    // Turns every list the comparison fills into lines of text, in order, so that one string
    // comparison checks both content and order. The "--" lines mark where one list of the groups
    // ends, so an entry cannot look as if it came from a neighbouring list.
    std::string text;
    for (const auto& x : r.basisCodeMismatches) {
        text += "code " + x.individualBasis + "/" + x.individualPositionCode + " " + x.listBasis +
                "/" + x.listPositionCode + " " + std::to_string(x.start) + "\n";
    }
    for (const auto& x : r.rateMismatches)
        text += "rate " + x.individualRate + " " + x.listRate + "\n";
    for (const auto& x : r.rateAboveOneWarnings) text += "above " + x.listRate + "\n";
    for (const auto& x : r.workedTimeMismatches) {
        text += "worked " + x.individualWorked + " " + x.listWorked + "\n";
    }
    for (const auto* list :
         {&r.workedMissingInIndividualDataErrors, &r.workedMissingInNamedListErrors,
          &r.workedMissingInIndividualDataWarnings, &r.workedMissingInNamedListWarnings}) {
        for (const auto& x : *list) text += "missing " + x.basis + " " + x.period + "\n";
        text += "--\n";
    }
    for (const auto& x : r.boundaryMismatches) {
        text += "bound " + x.basis + " " + x.individualStart + "-" + x.individualEnd + " " +
                x.listStart + "-" + x.listEnd + "\n";
    }
    for (const auto* list : {&r.actualPeriodsNotInNamedList, &r.actualPeriodsNotInIndividualData}) {
        for (const auto& x : *list) {
            text += "actual " + x.basis + "/" + x.positionCode + " " + x.start + "-" + x.end + " " +
                    std::to_string(x.rate) + " " + x.workedMonths + "/" + x.workedDays + "\n";
        }
        text += "--\n";
    }
    return text;
}

// Values are drawn from small sets so that equal dates, keys and rates come up often. Two of the
// four worked values are zero.
void AddRandomPeriods(std::mt19937& random, Person& person, int count) {
    const char* bases[] = {"27-1", "28-ГД", "28-ГД,27-1"};
    const char* codes[] = {"", "1010100А", "2020200Б"};
    const double rates[] = {0, 0.5, 1, 1.5};
    const int worked[] = {0, 0, 1, 3};
    for (int i = 0; i < count; ++i) {
        WorkPeriod p;
        // Every start falls within eight consecutive Date values, so dates on both sides overlap
        // and coincide often.
        p.start = 40000 + static_cast<int>(random() % 8);
        // The end is the start plus 0 to 3, and minus 2 when random() % 8 is zero, so some periods
        // end before they start.
        p.end = p.start + static_cast<int>(random() % 4) - (random() % 8 == 0 ? 2 : 0);
        p.basis = bases[random() % 3];
        p.positionCode = codes[random() % 3];
        p.rate = rates[random() % 4];
        p.workedMonths = worked[random() % 4];
        p.workedDays = worked[random() % 4];
        person.periods.push_back(std::move(p));
    }
    // periodsByCode is built once, after all the periods are pushed.
    BuildPeriodsByCode(person);
}

TEST(PeriodComparisonAgainstTheRule, FindsWhatAFrontToBackSearchFindsInItsOrder) {
    // The fixed seed makes every round reproducible, and the failure message names the round.
    std::mt19937 random(311210);
    for (int round = 0; round < 2000; ++round) {
        // The year is passed on to the worked-time check and varies between rounds.
        const int year = random() % 2 == 0 ? 2009 : 2010;
        Person insured, beneficiary;
        insured.insuranceNumber = beneficiary.insuranceNumber = "001-001-001 01";
        // Few periods are searched, many indexed: both sides of that line.
        const int many = round % 2 == 0 ? 12 : 60;
        AddRandomPeriods(random, insured, 1 + static_cast<int>(random() % many));
        AddRandomPeriods(random, beneficiary, 1 + static_cast<int>(random() % many));
        // Each function gets its own copies because both build joinedPeriods and set matched flags
        // on the persons they compare.
        Person insuredCopy, beneficiaryCopy;
        for (const auto& p : insured.periods) insuredCopy.periods.push_back(CopyPeriod(p));
        for (const auto& p : beneficiary.periods) beneficiaryCopy.periods.push_back(CopyPeriod(p));
        BuildPeriodsByCode(insuredCopy);
        BuildPeriodsByCode(beneficiaryCopy);

        ReconciliationResult expected, actual;
        ReferenceComparePeriods(expected, insuredCopy, beneficiaryCopy, year);
        ComparePeriods(actual, insured, beneficiary, year);
        // Comparing the descriptions checks that ComparePeriods finds the same findings as the
        // reference, in the same order, for the random pair.
        ASSERT_EQ(Describe(actual), Describe(expected)) << "round " << round;
    }
}

}  // namespace
}  // namespace veltran
