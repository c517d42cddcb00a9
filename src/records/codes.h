#pragma once
// The special-condition codes the rules single out, and the rules that hang on
// them, in one place for both sides of the reconciliation.

#include <optional>
#include <string>
#include <string_view>

namespace veltran {

// Long service counted by hours: its periods count at a full rate, and the
// hours of the individual data are reported to the checker.
inline constexpr std::string_view kHoursCode = "28-ПДРК";

// A basis text (codes joined with ",") that holds the hours code; the named
// list gives such a period a full rate whatever its "Ставка" says.
bool BasisHasHoursCode(std::string_view basis);

// The long-service families that count days only through a rate share: a
// period whose basis holds one of them (as a substring, so "28-ПДРК" counts
// through "28-ПД") counts no days without a share, and its share is compared
// with the named list's.
bool IsRateOnlyBasis(std::string_view basis);

// A hazard long-service code and its "ХР" counterpart (28-ГД and 28-ГДХР,
// 28-СМ and 28-СМХР) never share a period: an additional line with one of them
// beside the other on the main line is a period of its own.
bool IsSplitPair(std::string_view lineCode, std::string_view mainCode);

// Staffing positions staffed for a season only: heating-season jobs for the
// heating days, navigation jobs for the navigation days of the year.
bool IsHeatingSeasonCode(std::string_view positionCode);
bool IsNavigationCode(std::string_view positionCode);

// Two rate shares are of one kind when both are a full rate or more, or when
// they are equal: periods that join and periods that match use this one rule.
bool RatesAgree(double a, double b);

// An insurance number in the one form both sides are compared in: the 12th
// character, which separates the check digits and is written "-" or blank,
// made a blank. Nothing when the number is shorter than 12 characters.
std::optional<std::string> NormalInsuranceNumber(std::string_view written);

}  // namespace veltran
