#include "records/records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

#include "records/text.h"

namespace veltran {

void AddError(TPredpr& predpr, std::string color, std::string text) {
    predpr.Errors.push_back({std::move(color), std::move(text)});
}

std::string ShortName(const TLgotnik& person) {
    std::string name = person.Familia + " ";
    // An empty first name gives no initial and no lone ".".
    if (!person.Imya.empty()) name += FirstChar(person.Imya) + ".";
    if (!person.Otchestvo.empty()) name += FirstChar(person.Otchestvo) + ".";
    return name;
}

TError_RegNum MakeErrorRegNum(const TLgotnik& earlier, const std::string& pachka,
                              const std::string& nomerVPachke, const std::string& familia,
                              const std::string& imya, const std::string& otchestvo) {
    TError_RegNum error;
    error.LgotPachka = earlier.Pachka;
    error.LgotNomerVPachke = std::to_string(earlier.NomerVPachke);
    error.StrahNomer = earlier.StrahNomer;
    error.ZlNomerVPachke = nomerVPachke;
    error.ZlPachka = pachka;
    error.ZlFamilia = familia;
    error.LgotFamilia = earlier.Familia;
    error.LgotImya = earlier.Imya;
    error.ZlImya = imya;
    error.LgotOtchestvo = earlier.Otchestvo;
    error.ZlOtchestvo = otchestvo;
    return error;
}

TWarning_DopInfo MakeWarningDopInfo(const TLgotnik& person, std::string deti, std::string dekret,
                                    std::string sezon, std::string otpuskBS, std::string uik,
                                    std::string periodsNoCode) {
    TWarning_DopInfo warning;
    warning.Pachka = person.Pachka;
    warning.NomerVPachke = std::to_string(person.NomerVPachke);
    warning.Fio = ShortName(person);
    warning.Deti = std::move(deti);
    warning.Dekret = std::move(dekret);
    warning.Sezon = std::move(sezon);
    warning.OtpuskBS = std::move(otpuskBS);
    warning.Uik = std::move(uik);
    warning.PeriodsNoCode = std::move(periodsNoCode);
    warning.StrahNomer = person.StrahNomer;
    return warning;
}

TWarning_28PDRK MakeWarning28PDRK(const TLgotnik& person) {
    TWarning_28PDRK warning;
    warning.Pachka = person.Pachka;
    warning.Fio = ShortName(person);
    warning.NomerVPachke = person.NomerVPachke;
    warning.StrahNomer = person.StrahNomer;
    return warning;
}

double CalcKolDay(TWorkPeriod& period, TDate start, TDate end, double factor) {
    period.KolDay = (end - start + 1) * factor;
    return period.KolDay;
}

double CalcShtatDays(int year, const std::string& code, TDate start, TDate end, double staffCount,
                     double heatingDays, double navigationDays) {
    // Heating-season and navigation jobs are staffed for their seasons only.
    if (code == "23200000-13786" && heatingDays != 0) return heatingDays * staffCount;
    static constexpr std::string_view kNavigationCodes[] = {
        "23003010",       "23003010-13156", "23003010-13502",
        "23003010-14706", "23003010-23484", "23003010-25410",
    };
    const bool navigation = std::find(std::begin(kNavigationCodes), std::end(kNavigationCodes),
                                      code) != std::end(kNavigationCodes);
    if (navigation && navigationDays != 0) return navigationDays * staffCount;
    // Calendar rule: the start is bounded by the year, the end only replaced
    // when missing, so an end in the next year counts its days too.
    const TDate yearStart = YearStart(year);
    if (start < yearStart) start = yearStart;
    if (end == 0) end = YearEnd(year);
    return (end - start + 1) * staffCount;
}

int ComparePeriodsByStart(const TWorkPeriod& a, const TWorkPeriod& b) {
    const double dayA = std::floor(a.DateBeg);
    const double dayB = std::floor(b.DateBeg);
    if (dayA < dayB) return -1;
    if (dayA > dayB) return 1;
    return 0;
}

std::unique_ptr<TWorkPeriod> CopyPeriod(const TWorkPeriod& period) {
    auto copy = std::make_unique<TWorkPeriod>(period);
    copy->InShtat = false;
    copy->InCompare = false;
    return copy;
}

TShtatRasp* FindShtatRasp(const std::string& osnLgot, const std::string& pozSpiska,
                          const std::vector<std::unique_ptr<TShtatRasp>>& positions) {
    const std::string code = UpperRu(pozSpiska);
    for (const auto& position : positions) {
        if (position->OsnLgot == osnLgot && position->PozSpiska == code) return position.get();
    }
    return nullptr;
}

TLgotnik* FindLgotnik(const std::string& strahNomer, const PersonList& persons) {
    for (const auto& person : persons) {
        if (person->StrahNomer == strahNomer) return person.get();
    }
    return nullptr;
}

void BuildPeriodsByCode(TLgotnik& person) {
    if (person.Periods.empty()) return;
    PeriodList& byCode = person.PeriodsByCode;
    byCode.push_back(CopyPeriod(*person.Periods.front()));
    for (std::size_t i = 1; i < person.Periods.size(); ++i) {
        const TWorkPeriod& p = *person.Periods[i];
        // Keys are unique in the target, so at most one entry matches.
        bool matched = false;
        for (const auto& e : byCode) {
            if (e->OsnLgot != p.OsnLgot || e->PozSpiska != p.PozSpiska) continue;
            matched = true;
            if (e->DateBeg > p.DateBeg) e->DateBeg = p.DateBeg;
            if (e->DateEnd < p.DateEnd) e->DateEnd = p.DateEnd;
        }
        if (!matched) byCode.push_back(CopyPeriod(p));
    }
}

namespace {

bool HasWorkedData(const TWorkPeriod& period) {
    return period.OtrabMes != 0 || period.OtrabDay != 0;
}

// a + b held within int, whatever the input's counts are.
int SaturatedSum(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Phase 1 test: same kind and rate, both or neither with worked data.
bool SameKind(const TWorkPeriod& e, const TWorkPeriod& p) {
    if (e.OsnLgot != p.OsnLgot || e.PozSpiska != p.PozSpiska) return false;
    if (!((p.Stavka >= 1 && e.Stavka >= 1) || p.Stavka == e.Stavka)) return false;
    return HasWorkedData(e) == HasWorkedData(p);
}

}  // namespace

void BuildPeriodsJoined(TLgotnik& person) {
    if (person.Periods.empty()) return;
    // Stable, so periods starting on one day keep their reading order, which
    // decides which of them join.
    std::stable_sort(
        person.Periods.begin(), person.Periods.end(),
        [](const std::unique_ptr<TWorkPeriod>& a, const std::unique_ptr<TWorkPeriod>& b) {
            return ComparePeriodsByStart(*a, *b) < 0;
        });

    // Phase 1: join periods that touch end to start.
    PeriodList joined;
    joined.push_back(CopyPeriod(*person.Periods.front()));
    for (std::size_t i = 1; i < person.Periods.size(); ++i) {
        const TWorkPeriod& p = *person.Periods[i];
        bool done = false;
        for (const auto& e : joined) {
            if (!SameKind(*e, p)) continue;
            if (e->DateBeg - p.DateEnd == 1) {
                e->DateBeg = p.DateBeg;
            } else if (p.DateBeg - e->DateEnd == 1) {
                e->DateEnd = p.DateEnd;
            } else {
                continue;
            }
            if (e->Stavka > 1.0) e->Stavka = 1.0;
            e->OtrabMes = SaturatedSum(e->OtrabMes, p.OtrabMes);  // counts come from the input
            e->OtrabDay = SaturatedSum(e->OtrabDay, p.OtrabDay);
            done = true;
            break;
        }
        if (!done) joined.push_back(CopyPeriod(p));
    }

    // Phase 2: combine entries with identical dates by adding their rates.
    PeriodList& target = person.PeriodsJoined;
    target.push_back(CopyPeriod(*joined.front()));
    for (std::size_t i = 1; i < joined.size(); ++i) {
        const TWorkPeriod& p = *joined[i];
        bool done = false;
        for (const auto& e : target) {
            if (e->OsnLgot == p.OsnLgot && e->PozSpiska == p.PozSpiska && e->DateBeg == p.DateBeg &&
                e->DateEnd == p.DateEnd) {
                e->Stavka += p.Stavka;
                if (e->Stavka > 1.0) e->Stavka = 1.0;
                done = true;
                break;
            }
        }
        if (!done) target.push_back(CopyPeriod(p));
    }
}

}  // namespace veltran
