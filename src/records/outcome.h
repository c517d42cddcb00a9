#pragma once
// What a run made of each employer, counted by the protocol writer as it
// prints: the total line of each table, the messages by colour, the heading of
// an error page. The summary page and the command-line tool's results read
// these, never the written HTML, so their counts are the printed ones.

#include <cstdint>
#include <string>
#include <vector>

#include "records/records.h"

namespace veltran {

// One table of a protocol and the number its total line prints.
struct TableTotal {
    // Stable identifier of the table ("day_count", "missing_positions", ...),
    // the same whatever its caption or number in the protocol.
    std::string table;
    // Error: an "ИТОГО ОШИБОК" line; Warning: an "ИТОГО ПРЕДУПРЕЖДЕНИЙ" line.
    MessageLevel level = MessageLevel::Error;
    std::int64_t count = 0;
};

// One protocol page as printed.
struct ProtocolTally {
    std::vector<TableTotal> tables;  // the tables printed, in print order
    // Lines printed in red or blue outside the tables: the enterprise's
    // messages and the lines about a missing or doubtful List.
    std::int64_t redMessages = 0;
    std::int64_t blueMessages = 0;
    std::string errorPageTitle;  // the heading of an error page; empty on a protocol

    std::int64_t Total(MessageLevel level) const {
        std::int64_t sum = 0;
        for (const TableTotal& t : tables) {
            if (t.level == level) sum += t.count;
        }
        return sum;
    }
    std::int64_t Errors() const { return Total(MessageLevel::Error); }
    std::int64_t Warnings() const { return Total(MessageLevel::Warning); }
};

// One employer of a run.
struct EmployerOutcome {
    enum class Status {
        Protocol,    // its protocol was written
        ErrorPage,   // the run ended on an error page for it
        NotChecked,  // an earlier employer's error page ended the run first
    };
    Status status = Status::Protocol;
    std::string registrationNumber;
    std::string name;                   // of its individual data; empty when none was read
    std::string protocolFile;           // as written, without directory; empty when NotChecked
    std::int64_t insuredPersons = 0;    // read from its individual data
    std::int64_t namedListPersons = 0;  // read from the named lists of its List
    ProtocolTally tally;                // empty when NotChecked
};

}  // namespace veltran
