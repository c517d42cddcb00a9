#include "reconcile/results.h"
// Placeholder: filled in by the reconciliation work.
namespace veltran {
TRezFIO MakeRezFIO(const TLgotnik&, const TLgotnik&) { return {}; }
TRezStrahOsnKod MakeRezStrahOsnKod(const TLgotnik&) { return {}; }
TRezLgot_Kod MakeRezLgot_Kod(const TLgotnik&, const TWorkPeriod&, const TWorkPeriod&) { return {}; }
TRezStavka MakeRezStavka(const TLgotnik&, const TWorkPeriod&, const TWorkPeriod&) { return {}; }
TRezPeriod MakeRezPeriod(const TLgotnik&, const TWorkPeriod&, const TWorkPeriod&) { return {}; }
TRezPeriodCompare MakeRezPeriodCompare(const TLgotnik&, const TWorkPeriod&) { return {}; }
TRezOtrabotka MakeRezOtrabotka(const TLgotnik&, const TWorkPeriod&, const TWorkPeriod&) { return {}; }
TWarErrOtrabotka MakeWarErrOtrabotka(const TLgotnik&, const TWorkPeriod&) { return {}; }
std::string WorkedTimeText(const TWorkPeriod&) { return {}; }
bool HasErrors(const TVeltran&, const std::string&) { return false; }
}  // namespace veltran
