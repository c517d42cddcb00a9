#pragma once
// Small in-memory enterprises for the reconciliation tests: persons, periods
// and staffing positions built directly, without any input file.

#include <memory>
#include <string>
#include <vector>

#include "records/dates.h"
#include "records/records.h"

namespace veltran::test {

inline TDate Day(int day, int month, int year = 2010) {
    return MakeDate(year, month, day);
}

struct PeriodSpec {
    TDate DateBeg = 0;
    TDate DateEnd = 0;
    std::string OsnLgot{};
    std::string PozSpiska{};
    double Stavka = 1.0;
    double KolDay = 0;
    std::int32_t OtrabMes = 0;
    std::int32_t OtrabDay = 0;
};

inline std::unique_ptr<TWorkPeriod> MakePeriod(const PeriodSpec& fields) {
    auto period = std::make_unique<TWorkPeriod>();
    period->Professia = "ТОКАРЬ";
    period->DateBeg = fields.DateBeg;
    period->DateEnd = fields.DateEnd;
    period->OsnLgot = fields.OsnLgot;
    period->PozSpiska = fields.PozSpiska;
    period->Stavka = fields.Stavka;
    period->KolDay = fields.KolDay;
    period->OtrabMes = fields.OtrabMes;
    period->OtrabDay = fields.OtrabDay;
    return period;
}

struct PersonSpec {
    std::string StrahNomer{};
    std::string Familia = "ИВАНОВ";
    std::string Imya = "ИВАН";
    std::string Otchestvo = "ИВАНОВИЧ";
    std::vector<PeriodSpec> Periods{};
    std::string Pachka{};
    std::int32_t NomerVPachke = 0;
};

inline TLgotnik& AddPerson(PersonList& persons, const PersonSpec& fields) {
    auto person = std::make_unique<TLgotnik>();
    person->Familia = fields.Familia;
    person->Imya = fields.Imya;
    person->Otchestvo = fields.Otchestvo;
    person->StrahNomer = fields.StrahNomer;
    person->Pachka = fields.Pachka;
    person->NomerVPachke = fields.NomerVPachke;
    for (const auto& period : fields.Periods) person->Periods.push_back(MakePeriod(period));
    persons.push_back(std::move(person));
    return *persons.back();
}

inline TShtatRasp& AddPosition(TPredpr& predpr, std::string osnLgot, std::string pozSpiska,
                               double kolRabDay, double kolShtat = 1) {
    auto position = std::make_unique<TShtatRasp>();
    position->OsnLgot = std::move(osnLgot);
    position->PozSpiska = std::move(pozSpiska);
    position->KolRabDay = kolRabDay;
    position->KolShtat = kolShtat;
    predpr.ShtatRasp.push_back(std::move(position));
    return *predpr.ShtatRasp.back();
}

// What the run driver does before Reconcile.
inline void BuildAllPeriodsByCode(TPredpr& predpr) {
    for (auto& person : predpr.LgotnikiIS) BuildPeriodsByCode(*person);
    for (auto& person : predpr.LgotnikiPerech) BuildPeriodsByCode(*person);
}

}  // namespace veltran::test
