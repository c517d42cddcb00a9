#pragma once
// Steps of the individual-data reader on their own, for its tests.

#include <optional>
#include <string>
#include <vector>

#include "input/xml.h"
#include "records/records.h"

namespace veltran {

// Where an individual record comes from, for the message of a failure.
struct RecordPlace {
    std::string file;    // full path of the individual-data file
    std::string record;  // the record: its position in the file and its "НомерВпачке"
};

// Reads one "ИС_СЗВ-4-1" record into the person's periods. May create the
// person's hours warning in `hoursWarning`. `place` names the record in the
// message of a failure.
void ReadRecordPeriods(Person& person, const XmlNode& record,
                       std::vector<AdditionalInfoWarning>& warnings,
                       std::optional<HoursWarning>& hoursWarning, const RecordPlace& place = {});

}  // namespace veltran
