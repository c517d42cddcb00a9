/*
 * The rules are answered by lookups in fixed code tables. Rate-only families match as substrings
 * of a basis, while split pairs, the heating-season code and the navigation codes match only as
 * whole texts.
 */
#include "records/codes.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "records/text.h"

namespace veltran {

namespace {

// These are searched as substrings, so a basis joining several codes matches through any one of
// them.
constexpr std::string_view kRateOnlyFamilies[] = {"28-ПД", "28-ГД", "28-СМ", "28-ГДХР", "28-СМХР"};

// Both orders of each pair are listed, since either code may stand on the additional line.
constexpr std::pair<std::string_view, std::string_view> kSplitPairs[] = {
    {"28-ГДХР", "28-ГД"}, {"28-ГД", "28-ГДХР"}, {"28-СМ", "28-СМХР"}, {"28-СМХР", "28-СМ"}};

constexpr std::string_view kHeatingSeasonCode = "23200000-13786";

constexpr std::string_view kNavigationCodes[] = {
    "23003010",       "23003010-13156", "23003010-13502",
    "23003010-14706", "23003010-23484", "23003010-25410",
};

constexpr std::size_t kInsuranceNumberLength = 12;

}  // namespace

bool BasisHasHoursCode(std::string_view basis) {
    return basis.find(kHoursCode) != std::string_view::npos;
}

bool IsRateOnlyBasis(std::string_view basis) {
    return std::any_of(
        std::begin(kRateOnlyFamilies), std::end(kRateOnlyFamilies),
        [basis](std::string_view family) { return basis.find(family) != std::string_view::npos; });
}

bool IsSplitPair(std::string_view lineCode, std::string_view mainCode) {
    return std::any_of(std::begin(kSplitPairs), std::end(kSplitPairs), [&](const auto& pair) {
        return lineCode == pair.first && mainCode == pair.second;
    });
}

bool IsHeatingSeasonCode(std::string_view positionCode) {
    return positionCode == kHeatingSeasonCode;
}

bool IsNavigationCode(std::string_view positionCode) {
    return std::find(std::begin(kNavigationCodes), std::end(kNavigationCodes), positionCode) !=
           std::end(kNavigationCodes);
}

// Example: 1.5 and 1.0 agree as full rates; 0.5 and 0.75 do not, nor do 0.9 and 1.0.
bool RatesAgree(double a, double b) {
    return (a >= 1.0 && b >= 1.0) || a == b;
}

std::optional<std::string> NormalInsuranceNumber(std::string_view written) {
    // Index 11 is the 12th character, counted from zero.
    return ReplacedCharAt(written, kInsuranceNumberLength - 1, " ");
}

}  // namespace veltran
