#pragma once
// Reading the individual data of an enterprise: packs, insured persons, their
// work periods and the diagnostics.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/xml.h"
#include "records/records.h"

namespace veltran {

// Where an individual record comes from, for the message of a failure.
struct RecordPlace {
    std::string File;    // full path of the individual-data file
    std::string Record;  // the record: its position in the file and its "НомерВпачке"
};

// Reads every file of enterprise.individualDataFiles into enterprise.insuredPersons and the
// diagnostics. Throws RunFailure on a value that does not convert or a missing
// required item.
void ReadIndividualData(Enterprise& enterprise, int year);

// Reads one "ИС_СЗВ-4-1" record into the person's periods. May create the
// person's 28-ПДРК warning in `warning28`. `place` names the record in the
// message of a failure.
void ReadRecordPeriods(Person& person, const XmlNode& record,
                       std::vector<AdditionalInfoWarning>& warnings,
                       std::optional<HoursWarning>& warning28, const RecordPlace& place = {});

}  // namespace veltran
