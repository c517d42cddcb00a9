// Person matching between the individual data and the named list.

#include <algorithm>
#include <string_view>

#include "reconcile/checks.h"

namespace veltran {

namespace {

UnmatchedPerson PersonWithPeriods(const Person& person) {
    UnmatchedPerson finding = MakeUnmatchedPerson(person);
    finding.periods.reserve(person.periods.size());
    for (const WorkPeriod& period : person.periods) finding.periods.push_back(&period);
    return finding;
}

// Whether surname, first name and patronymic joined are the same text on
// both sides, without joining them.
bool SameFullName(const Person& a, const Person& b) {
    const std::string_view left[] = {a.surname, a.firstName, a.patronymic};
    const std::string_view right[] = {b.surname, b.firstName, b.patronymic};
    std::size_t leftSize = 0, rightSize = 0;
    for (std::string_view part : left) leftSize += part.size();
    for (std::string_view part : right) rightSize += part.size();
    if (leftSize != rightSize) return false;
    std::size_t i = 0, j = 0;             // parts
    std::size_t atLeft = 0, atRight = 0;  // positions in them
    while (i < 3 && j < 3) {
        if (atLeft == left[i].size()) {
            ++i;
            atLeft = 0;
            continue;
        }
        if (atRight == right[j].size()) {
            ++j;
            atRight = 0;
            continue;
        }
        const std::size_t n = std::min(left[i].size() - atLeft, right[j].size() - atRight);
        if (left[i].compare(atLeft, n, right[j].substr(atRight, n)) != 0) return false;
        atLeft += n;
        atRight += n;
    }
    return true;
}

}  // namespace

void MatchInsuredPersons(ReconciliationResult& result, const Enterprise& enterprise,
                         const BeneficiaryIndex& index) {
    for (const auto& insured : enterprise.insuredPersons) {
        Person* const* found = index.Find(insured->insuranceNumber);
        if (!found) {
            result.personsNotInNamedList.push_back(PersonWithPeriods(*insured));
            continue;
        }
        Person& beneficiary = **found;
        // The full names are compared joined, so a letter that one side put
        // at the end of the surname and the other at the start of the first
        // name is no finding.
        if (!SameFullName(*insured, beneficiary)) {
            result.nameMismatches.push_back(MakeNameMismatch(*insured, beneficiary));
        }
        beneficiary.inIndividualData = true;
    }
}

void ReportBeneficiariesNotInIndividualData(ReconciliationResult& result,
                                            const Enterprise& enterprise) {
    for (const auto& beneficiary : enterprise.beneficiaries) {
        if (!beneficiary->inIndividualData)
            result.personsNotInIndividualData.push_back(PersonWithPeriods(*beneficiary));
    }
}

}  // namespace veltran
