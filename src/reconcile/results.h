#pragma once
// The findings of one enterprise's reconciliation. Every record copies, when it
// is made, the texts and numbers the protocol prints, already formatted.

#include <cstdint>
#include <string>
#include <vector>

#include "records/records.h"

namespace veltran {

// Staffing days of a position against the days of the insured persons' periods.
struct TRezKolRabDay {
    std::string OsnLgot;
    std::string PozSpiska;
    double KolRabDay = 0;
    double KolDayIS = 0;
    double Raznica = 0;
    double KolShtat = 0;
    std::int32_t KolIS = 0;
};

// An insured person's period whose basis and code have no staffing position.
struct TRezNalichPoz {
    std::string Pachka;
    std::int32_t NomerVPachke = 0;
    std::string StrahNomer;
    std::string Fio;
    std::string OsnLgot;
    std::string PozSpiska;
};

// Names that differ between the insured person and the beneficiary.
struct TRezFIO {
    std::string Pachka;
    std::string StrahNomer;
    std::int32_t NomerVPachke = 0;
    std::string FamiliaIS;
    std::string ImyaIS;
    std::string FamiliaPerech;
    std::string OtchestvoIS;
    std::string OtchestvoPerech;
    std::string ImyaPerech;
};
TRezFIO MakeRezFIO(const TLgotnik& isPerson, const TLgotnik& beneficiary);

// A person missing on the other side, with the periods it has (not owned).
struct TRezStrahOsnKod {
    std::string Pachka;
    std::string Fio;
    std::int32_t NomerVPachke = 0;
    std::string StrahNomer;
    std::vector<const TWorkPeriod*> Periods;
};
TRezStrahOsnKod MakeRezStrahOsnKod(const TLgotnik& person);

// Same dates, different basis or code.
struct TRezLgot_Kod {
    std::string Pachka;
    std::string StrahNomer;
    std::int32_t NomerVPachke = 0;
    std::string Fio;
    std::string OsnLgotIS;
    std::string PozSpiskaPerech;
    std::string PozSpiskaIS;
    std::string OsnLgotPerech;
    TDate DateBeg = 0;
    TDate DateEnd = 0;
};
TRezLgot_Kod MakeRezLgot_Kod(const TLgotnik& isPerson, const TWorkPeriod& isPeriod,
                             const TWorkPeriod& listPeriod);

// Rate shares that differ, or a named-list rate above one.
struct TRezStavka {
    std::string Pachka;
    std::string Fio;
    std::int32_t NomerVPachke = 0;
    std::string StavkaIS;
    std::string StrahNomer;
    std::string StavkaPerech;
};
TRezStavka MakeRezStavka(const TLgotnik& isPerson, const TWorkPeriod& isPeriod,
                         const TWorkPeriod& listPeriod);

// Boundary periods of one key that differ.
struct TRezPeriod {
    std::string Pachka;
    std::string Fio;
    std::int32_t NomerVPachke = 0;
    std::string DateBegIS;
    std::string StrahNomer;
    std::string DateEndPerech;
    std::string DateEndIS;
    std::string DateBegPerech;
    std::string OsnLgot;
    std::string PozSpiska;
};
TRezPeriod MakeRezPeriod(const TLgotnik& isPerson, const TWorkPeriod& isEntry,
                         const TWorkPeriod& listEntry);

// An actual period of one side that the other side lacks.
struct TRezPeriodCompare {
    std::string Pachka;
    std::string Fio;
    std::int32_t NomerVPachke = 0;
    std::string DateBeg;
    std::string StrahNomer;
    std::string DateEnd;
    std::string OsnLgot;
    std::string PozSpiska;
    double Stavka = 0;
    std::string OtrabMes;
    std::string OtrabDay;
};
TRezPeriodCompare MakeRezPeriodCompare(const TLgotnik& person, const TWorkPeriod& period);

// Actually-worked time that differs.
struct TRezOtrabotka {
    std::string StrahNomer;
    std::string Fio;
    std::string OsnLgot;
    std::string PozSpiska;
    std::string OtrabotkaPerech;
    std::string OtrabotkaIS;
};
TRezOtrabotka MakeRezOtrabotka(const TLgotnik& isPerson, const TWorkPeriod& isPeriod,
                               const TWorkPeriod& listPeriod);

// Actually-worked time given on one side only.
struct TWarErrOtrabotka {
    std::string StrahNomer;
    std::string Fio;
    std::string OsnLgot;
    std::string PozSpiska;
    std::string Otrabotka;
    std::string Period;
};
TWarErrOtrabotka MakeWarErrOtrabotka(const TLgotnik& isPerson, const TWorkPeriod& period);

// "3 мес., 12 дн."
std::string WorkedTimeText(const TWorkPeriod& period);

// The result set of one enterprise.
struct TVeltran {
    bool KorrPensMode = false;
    std::vector<TRezKolRabDay> DayCountErrors;
    std::vector<TRezNalichPoz> MissingPositions;
    std::vector<TRezFIO> NameMismatches;
    std::vector<TRezLgot_Kod> BasisCodeMismatches;
    std::vector<TRezPeriod> BoundaryMismatches;
    std::vector<TRezStavka> RateMismatches;
    std::vector<TRezOtrabotka> WorkedTimeMismatches;
    std::vector<TWarErrOtrabotka> WorkedMissingInIsWarnings;
    std::vector<TWarErrOtrabotka> WorkedMissingInNamedListWarnings;
    std::vector<TWarErrOtrabotka> WorkedMissingInIsErrors;
    std::vector<TWarErrOtrabotka> WorkedMissingInNamedListErrors;
    std::vector<TRezStavka> RateAboveOneWarnings;
    std::vector<TRezStrahOsnKod> PersonsNotInNamedList;
    std::vector<TRezStrahOsnKod> PersonsNotInIs;
    std::vector<TRezPeriodCompare> FactPeriodsNotInNamedList;
    std::vector<TRezPeriodCompare> FactPeriodsNotInIs;
};

// Errors for the period mode "BOUND" or "FACT"; warnings never count.
bool HasErrors(const TVeltran& result, const std::string& periodMode);

}  // namespace veltran
