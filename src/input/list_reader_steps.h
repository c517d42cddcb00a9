#pragma once
// Steps of the List reader on their own, for its tests.

#include <string>
#include <vector>

#include "input/xml.h"
#include "records/records.h"

namespace veltran {

// The basis text of a List position or a named-list period: the distinct
// "ОснованиеЛьготы" values sorted by CompareBasisCodes, joined with ",".
std::string JoinBasisCodes(const XmlNode& element);

// One "ПоименныйСписок" of a subdivision into the enterprise's beneficiaries.
// `file` names the List file in the message of a failure.
void ReadOneNamedList(Enterprise& enterprise, const XmlNode& namedList,
                      const std::string& file = {});

// The work periods of one "Работник" into the beneficiary. `file` names the
// List file in the message of a failure.
void ReadWorkerPeriods(Person& person, const XmlNode& worker, std::vector<Message>& messages,
                       const std::string& file = {});

}  // namespace veltran
