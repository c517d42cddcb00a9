#include "reconcile/results.h"

#include "records/text.h"

namespace veltran {

TRezFIO MakeRezFIO(const TLgotnik& isPerson, const TLgotnik& beneficiary) {
    TRezFIO rez;
    rez.Pachka = isPerson.Pachka;
    rez.StrahNomer = isPerson.StrahNomer;
    rez.NomerVPachke = isPerson.NomerVPachke;
    rez.FamiliaIS = isPerson.Familia;
    rez.ImyaIS = isPerson.Imya;
    rez.OtchestvoIS = isPerson.Otchestvo;
    rez.FamiliaPerech = beneficiary.Familia;
    rez.ImyaPerech = beneficiary.Imya;
    rez.OtchestvoPerech = beneficiary.Otchestvo;
    return rez;
}

TRezStrahOsnKod MakeRezStrahOsnKod(const TLgotnik& person) {
    TRezStrahOsnKod rez;
    rez.Pachka = person.Pachka;
    rez.Fio = ShortName(person);
    rez.NomerVPachke = person.NomerVPachke;
    rez.StrahNomer = person.StrahNomer;
    return rez;
}

TRezLgot_Kod MakeRezLgot_Kod(const TLgotnik& isPerson, const TWorkPeriod& isPeriod,
                             const TWorkPeriod& listPeriod) {
    TRezLgot_Kod rez;
    rez.Pachka = isPerson.Pachka;
    rez.StrahNomer = isPerson.StrahNomer;
    rez.NomerVPachke = isPerson.NomerVPachke;
    rez.Fio = ShortName(isPerson);
    rez.OsnLgotIS = isPeriod.OsnLgot;
    rez.PozSpiskaIS = isPeriod.PozSpiska;
    rez.OsnLgotPerech = listPeriod.OsnLgot;
    rez.PozSpiskaPerech = listPeriod.PozSpiska;
    // Both periods have the same dates when this record is made.
    rez.DateBeg = isPeriod.DateBeg;
    rez.DateEnd = isPeriod.DateEnd;
    return rez;
}

TRezStavka MakeRezStavka(const TLgotnik& isPerson, const TWorkPeriod& isPeriod,
                         const TWorkPeriod& listPeriod) {
    TRezStavka rez;
    rez.Pachka = isPerson.Pachka;
    rez.Fio = ShortName(isPerson);
    rez.NomerVPachke = isPerson.NomerVPachke;
    rez.StavkaIS = FormatFloat(isPeriod.Stavka);
    rez.StrahNomer = isPerson.StrahNomer;
    rez.StavkaPerech = FormatFloat(listPeriod.Stavka);
    return rez;
}

TRezPeriod MakeRezPeriod(const TLgotnik& isPerson, const TWorkPeriod& isEntry,
                         const TWorkPeriod& listEntry) {
    TRezPeriod rez;
    rez.Pachka = isPerson.Pachka;
    rez.Fio = ShortName(isPerson);
    rez.NomerVPachke = isPerson.NomerVPachke;
    rez.DateBegIS = FormatDate(isEntry.DateBeg);
    rez.StrahNomer = isPerson.StrahNomer;
    rez.DateEndPerech = FormatDate(listEntry.DateEnd);
    rez.DateEndIS = FormatDate(isEntry.DateEnd);
    rez.DateBegPerech = FormatDate(listEntry.DateBeg);
    rez.OsnLgot = isEntry.OsnLgot;
    rez.PozSpiska = isEntry.PozSpiska;
    return rez;
}

TRezPeriodCompare MakeRezPeriodCompare(const TLgotnik& person, const TWorkPeriod& period) {
    TRezPeriodCompare rez;
    rez.Pachka = person.Pachka;
    rez.Fio = ShortName(person);
    rez.NomerVPachke = person.NomerVPachke;
    rez.DateBeg = FormatDate(period.DateBeg);
    rez.StrahNomer = person.StrahNomer;
    rez.DateEnd = FormatDate(period.DateEnd);
    rez.OsnLgot = period.OsnLgot;
    rez.PozSpiska = period.PozSpiska;
    rez.Stavka = period.Stavka;
    rez.OtrabMes = std::to_string(period.OtrabMes);
    rez.OtrabDay = std::to_string(period.OtrabDay);
    return rez;
}

TRezOtrabotka MakeRezOtrabotka(const TLgotnik& isPerson, const TWorkPeriod& isPeriod,
                               const TWorkPeriod& listPeriod) {
    TRezOtrabotka rez;
    rez.StrahNomer = isPerson.StrahNomer;
    rez.Fio = ShortName(isPerson);
    rez.OsnLgot = isPeriod.OsnLgot;
    rez.PozSpiska = isPeriod.PozSpiska;
    rez.OtrabotkaPerech = WorkedTimeText(listPeriod);
    rez.OtrabotkaIS = WorkedTimeText(isPeriod);
    return rez;
}

TWarErrOtrabotka MakeWarErrOtrabotka(const TLgotnik& isPerson, const TWorkPeriod& period) {
    TWarErrOtrabotka rez;
    rez.StrahNomer = isPerson.StrahNomer;
    rez.Fio = ShortName(isPerson);
    rez.OsnLgot = period.OsnLgot;
    rez.PozSpiska = period.PozSpiska;
    rez.Otrabotka = WorkedTimeText(period);
    rez.Period = FormatDate(period.DateBeg) + "-" + FormatDate(period.DateEnd);
    return rez;
}

std::string WorkedTimeText(const TWorkPeriod& period) {
    return std::to_string(period.OtrabMes) + " мес., " + std::to_string(period.OtrabDay) + " дн.";
}

bool HasErrors(const TVeltran& result, const std::string& periodMode) {
    if (!result.DayCountErrors.empty() || !result.MissingPositions.empty() ||
        !result.PersonsNotInNamedList.empty() || !result.PersonsNotInIs.empty() ||
        !result.NameMismatches.empty() || !result.BasisCodeMismatches.empty() ||
        !result.WorkedTimeMismatches.empty() || !result.WorkedMissingInIsErrors.empty() ||
        !result.WorkedMissingInNamedListErrors.empty() || !result.RateMismatches.empty()) {
        return true;
    }
    // Each period mode counts only its own comparison; the other is computed
    // but never printed nor counted.
    if (periodMode == "BOUND") return !result.BoundaryMismatches.empty();
    if (periodMode == "FACT") {
        return !result.FactPeriodsNotInNamedList.empty() || !result.FactPeriodsNotInIs.empty();
    }
    return false;
}

}  // namespace veltran
