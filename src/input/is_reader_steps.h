#pragma once
// Steps of the individual-data reader on their own, for its tests.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "input/xml.h"
#include "records/records.h"

namespace veltran {

// Where an individual record comes from, for the message of a failure.
// Its text is made only for a failure: a file holds thousands of records.
struct RecordPlace {
    std::string file;          // full path of the individual-data file
    std::size_t position = 0;  // the record's position among the file's records, from 1
    std::optional<std::string> numberInPack;  // its "НомерВпачке", once read
};

// Reads one "ИС_СЗВ-4-1" record into the person's periods. May create the
// person's hours warning in `hoursWarning`. `place` names the record in the
// message of a failure.
void ReadRecordPeriods(Person& person, const XmlNode& record,
                       std::vector<AdditionalInfoWarning>& warnings,
                       std::optional<HoursWarning>& hoursWarning, const RecordPlace& place = {});

}  // namespace veltran
