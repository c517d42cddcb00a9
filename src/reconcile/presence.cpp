// Position presence check: (basis, code) pairs of the individual data that the
// List has no staffing position for.

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>

#include "reconcile/checks.h"

namespace veltran {

namespace {

bool SameRecord(const MissingPosition& a, const MissingPosition& b) {
    return a.numberInPack == b.numberInPack && a.packLabel == b.packLabel &&
           a.insuranceNumber == b.insuranceNumber && a.shortName == b.shortName &&
           a.basis == b.basis && a.positionCode == b.positionCode;
}

std::size_t HashRecord(const MissingPosition& finding) {
    const std::hash<std::string> hash;
    std::size_t seed = std::hash<std::int32_t>{}(finding.numberInPack);
    seed = HashCombine(seed, hash(finding.packLabel));
    seed = HashCombine(seed, hash(finding.insuranceNumber));
    seed = HashCombine(seed, hash(finding.shortName));
    seed = HashCombine(seed, hash(finding.basis));
    return HashCombine(seed, hash(finding.positionCode));
}

}  // namespace

void CheckPositionPresence(ReconciliationResult& result, const Enterprise& enterprise) {
    auto& missing = result.missingPositions;

    // A new record is dropped when missingPositions already holds one equal in
    // all six fields. The set holds indices into missingPositions and compares
    // the records they point at, so the collection keeps first-seen order and
    // each lookup replaces a scan of everything found so far.
    const auto hash = [&missing](std::size_t i) { return HashRecord(missing[i]); };
    const auto equal = [&missing](std::size_t a, std::size_t b) {
        return SameRecord(missing[a], missing[b]);
    };
    std::unordered_set<std::size_t, decltype(hash), decltype(equal)> seen(0, hash, equal);
    for (std::size_t i = 0; i < missing.size(); ++i) seen.insert(i);

    for (const auto& person : enterprise.insuredPersons) {
        std::string shortName;
        bool shortNameMade = false;
        for (const WorkPeriod& period : person->periods) {
            if (period.countedInStaffing) continue;
            if (!shortNameMade) {
                shortName = ShortName(*person);
                shortNameMade = true;
            }
            MissingPosition finding;
            finding.packLabel = person->packLabel;
            finding.numberInPack = person->numberInPack;
            finding.insuranceNumber = person->insuranceNumber;
            finding.shortName = shortName;
            finding.basis = period.basis;
            finding.positionCode = period.positionCode;
            missing.push_back(std::move(finding));
            if (!seen.insert(missing.size() - 1).second) missing.pop_back();
        }
    }
}

}  // namespace veltran
