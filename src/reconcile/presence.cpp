// Position presence check: (basis, code) pairs of the individual data that the
// List has no staffing position for.

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>

#include "reconcile/checks.h"

namespace veltran {

namespace {

bool SameRecord(const TRezNalichPoz& a, const TRezNalichPoz& b) {
    return a.NomerVPachke == b.NomerVPachke && a.Pachka == b.Pachka &&
           a.StrahNomer == b.StrahNomer && a.Fio == b.Fio && a.OsnLgot == b.OsnLgot &&
           a.PozSpiska == b.PozSpiska;
}

std::size_t HashRecord(const TRezNalichPoz& rez) {
    const std::hash<std::string> hash;
    std::size_t seed = std::hash<std::int32_t>{}(rez.NomerVPachke);
    seed = HashCombine(seed, hash(rez.Pachka));
    seed = HashCombine(seed, hash(rez.StrahNomer));
    seed = HashCombine(seed, hash(rez.Fio));
    seed = HashCombine(seed, hash(rez.OsnLgot));
    return HashCombine(seed, hash(rez.PozSpiska));
}

}  // namespace

void CheckPositionPresence(TVeltran& result, const TPredpr& predpr) {
    auto& missing = result.MissingPositions;

    // A new record is dropped when MissingPositions already holds one equal in
    // all six fields. The set holds indices into MissingPositions and compares
    // the records they point at, so the collection keeps first-seen order and
    // each lookup replaces a scan of everything found so far.
    const auto hash = [&missing](std::size_t i) { return HashRecord(missing[i]); };
    const auto equal = [&missing](std::size_t a, std::size_t b) {
        return SameRecord(missing[a], missing[b]);
    };
    std::unordered_set<std::size_t, decltype(hash), decltype(equal)> seen(0, hash, equal);
    for (std::size_t i = 0; i < missing.size(); ++i) seen.insert(i);

    for (const auto& person : predpr.LgotnikiIS) {
        std::string fio;
        bool fioMade = false;
        for (const auto& period : person->Periods) {
            if (period->InShtat) continue;
            if (!fioMade) {
                fio = ShortName(*person);
                fioMade = true;
            }
            TRezNalichPoz rez;
            rez.Pachka = person->Pachka;
            rez.NomerVPachke = person->NomerVPachke;
            rez.StrahNomer = person->StrahNomer;
            rez.Fio = fio;
            rez.OsnLgot = period->OsnLgot;
            rez.PozSpiska = period->PozSpiska;
            missing.push_back(std::move(rez));
            if (!seen.insert(missing.size() - 1).second) missing.pop_back();
        }
    }
}

}  // namespace veltran
