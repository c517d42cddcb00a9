#pragma once
// The in-memory model of one run: enterprises, their staffing positions,
// persons and work periods, messages and the diagnostics of individual data.
// Plain records; the logic lives in free functions.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/dates.h"

namespace veltran {

// One message printed near the top of an enterprise's protocol.
struct TErrors {
    std::string Color;  // "blue" (warning) or "red" (error)
    std::string Text;
};

// One work period under special conditions.
struct TWorkPeriod {
    std::string Professia;
    TDate DateBeg = 0;
    TDate DateEnd = 0;       // inclusive
    std::string OsnLgot;     // benefit basis text: codes sorted, joined with ","
    std::string PozSpiska;   // list position code, upper-cased; may be empty
    double Stavka = 0;       // rate share
    bool InShtat = false;    // counted against a staffing position
    double KolDay = 0;       // weighted days
    bool InCompare = false;  // matched in the actual-period comparison
    std::int32_t OtrabMes = 0;
    std::int32_t OtrabDay = 0;
};

using PeriodList = std::vector<std::unique_ptr<TWorkPeriod>>;

// One staffing position of the List, aggregated per (OsnLgot, PozSpiska).
struct TShtatRasp {
    std::string Professia;
    double KolRabDay = 0;  // staffing days
    std::string OsnLgot;
    std::string PozSpiska;
    double KolShtat = 0;  // staff count
};

// One person: a beneficiary of a named list or an insured person of the
// individual data.
struct TLgotnik {
    std::string Familia;     // upper-cased
    std::string Imya;        // upper-cased
    std::string Otchestvo;   // upper-cased; may be empty
    std::string StrahNomer;  // 12th character replaced by a blank
    std::string Pachka;      // pack label; empty for a beneficiary
    std::int32_t NomerVPachke = 0;
    PeriodList Periods;
    bool InIS = false;  // beneficiary found among the insured persons
    PeriodList PeriodsByCode;
    PeriodList PeriodsJoined;
};

using PersonList = std::vector<std::unique_ptr<TLgotnik>>;

// An insured person whose insurance number was already taken by an earlier
// record of the same enterprise.
struct TError_RegNum {
    std::string LgotPachka;
    std::string LgotNomerVPachke;
    std::string StrahNomer;
    std::string ZlNomerVPachke;
    std::string ZlPachka;
    std::string ZlFamilia;
    std::string LgotFamilia;
    std::string LgotImya;
    std::string ZlImya;
    std::string LgotOtchestvo;
    std::string ZlOtchestvo;
};

// Additional information found in an insured person's record.
struct TWarning_DopInfo {
    std::string Pachka;
    std::string NomerVPachke;
    std::string Fio;
    std::string Deti;
    std::string Dekret;
    std::string Sezon;
    std::string OtpuskBS;
    std::string Uik;
    std::string PeriodsNoCode;
    std::string StrahNomer;
};

struct TPeriod_28PDRK {
    TDate DateBeg = 0;
    TDate DateEnd = 0;
    std::string Chasy;
    std::string Minuty;  // kept, not printed
};

// Hours reported under the long-service basis "28-ПДРК".
struct TWarning_28PDRK {
    std::string Pachka;
    std::string Fio;
    std::int32_t NomerVPachke = 0;
    std::string StrahNomer;
    std::vector<TPeriod_28PDRK> Periods;
};

// One enterprise: everything read for one registration number.
struct TPredpr {
    std::string NameOrg;
    std::string RegNum;
    std::string FilePerech;  // chosen List file; empty when none was found
    std::vector<std::string> FilesIS;
    bool DoublePerech = false;
    std::vector<std::unique_ptr<TShtatRasp>> ShtatRasp;
    PersonList LgotnikiIS;
    PersonList LgotnikiPerech;
    double DaysNavig = 0;
    double DaysOtop = 0;
    std::vector<TWarning_DopInfo> WarningsDopInfo;
    std::vector<TWarning_28PDRK> Warnings28PDRK;
    std::vector<TErrors> Errors;
    std::vector<TError_RegNum> ErrorsRegNum;
};

using EnterpriseList = std::vector<std::unique_ptr<TPredpr>>;

// --- Messages -------------------------------------------------------------

void AddError(TPredpr& predpr, std::string color, std::string text);

// --- Persons --------------------------------------------------------------

// Surname, a blank, the first letter of the first name and ".", then the first
// letter of the patronymic and "." when there is one.
std::string ShortName(const TLgotnik& person);

// --- Diagnostics constructors ---------------------------------------------

TError_RegNum MakeErrorRegNum(const TLgotnik& earlier, const std::string& pachka,
                              const std::string& nomerVPachke, const std::string& familia,
                              const std::string& imya, const std::string& otchestvo);
TWarning_DopInfo MakeWarningDopInfo(const TLgotnik& person, std::string deti, std::string dekret,
                                    std::string sezon, std::string otpuskBS, std::string uik,
                                    std::string periodsNoCode);
TWarning_28PDRK MakeWarning28PDRK(const TLgotnik& person);

// --- Days and periods -----------------------------------------------------

// (end - start + 1) x factor, stored in the period's KolDay and returned.
double CalcKolDay(TWorkPeriod& period, TDate start, TDate end, double factor);

// Staffing days of one List position. `end` is 0 when the position has no end.
double CalcShtatDays(int year, const std::string& code, TDate start, TDate end, double staffCount,
                     double heatingDays, double navigationDays);

// -1, 0 or 1 by the whole-day start dates.
int ComparePeriodsByStart(const TWorkPeriod& a, const TWorkPeriod& b);

// A copy with both marks cleared.
std::unique_ptr<TWorkPeriod> CopyPeriod(const TWorkPeriod& period);

// First position with this basis and the code upper-cased; nullptr when none.
TShtatRasp* FindShtatRasp(const std::string& osnLgot, const std::string& pozSpiska,
                          const std::vector<std::unique_ptr<TShtatRasp>>& positions);

// First person with this insurance number; nullptr when none.
TLgotnik* FindLgotnik(const std::string& strahNomer, const PersonList& persons);

// One entry per (basis, code) spanning the earliest start and latest end.
void BuildPeriodsByCode(TLgotnik& person);

// Sorts Periods in place (stable) and fills PeriodsJoined: contiguous periods
// of one kind joined, entries with identical dates combined.
void BuildPeriodsJoined(TLgotnik& person);

}  // namespace veltran
