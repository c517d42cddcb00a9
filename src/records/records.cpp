#include "records/records.h"
// Placeholder: filled in by the records work.
namespace veltran {
void AddError(TPredpr& p, std::string c, std::string t) { p.Errors.push_back({std::move(c), std::move(t)}); }
std::string ShortName(const TLgotnik&) { return {}; }
TError_RegNum MakeErrorRegNum(const TLgotnik&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) { return {}; }
TWarning_DopInfo MakeWarningDopInfo(const TLgotnik&, std::string, std::string, std::string, std::string, std::string, std::string) { return {}; }
TWarning_28PDRK MakeWarning28PDRK(const TLgotnik&) { return {}; }
double CalcKolDay(TWorkPeriod&, TDate, TDate, double) { return 0; }
double CalcShtatDays(int, const std::string&, TDate, TDate, double, double, double) { return 0; }
int ComparePeriodsByStart(const TWorkPeriod&, const TWorkPeriod&) { return 0; }
std::unique_ptr<TWorkPeriod> CopyPeriod(const TWorkPeriod& p) { return std::make_unique<TWorkPeriod>(p); }
TShtatRasp* FindShtatRasp(const std::string&, const std::string&, const std::vector<std::unique_ptr<TShtatRasp>>&) { return nullptr; }
TLgotnik* FindLgotnik(const std::string&, const PersonList&) { return nullptr; }
void BuildPeriodsByCode(TLgotnik&) {}
void BuildPeriodsJoined(TLgotnik&) {}
}  // namespace veltran
