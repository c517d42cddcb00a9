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
struct IsRecordPlace {
    std::string File;    // full path of the individual-data file
    std::string Record;  // the record: its position in the file and its "НомерВпачке"
};

// Reads every file of predpr.FilesIS into predpr.LgotnikiIS and the
// diagnostics. Throws RunFailure on a value that does not convert or a missing
// required item.
void ReadIsPersons(TPredpr& predpr, int year);

// Reads one "ИС_СЗВ-4-1" record into the person's periods. May create the
// person's 28-ПДРК warning in `warning28`. `place` names the record in the
// message of a failure.
void ReadIsPeriods(TLgotnik& person, const XmlNode& record, std::vector<TWarning_DopInfo>& warnings,
                   std::optional<TWarning_28PDRK>& warning28, const IsRecordPlace& place = {});

}  // namespace veltran
