#pragma once
// The protocol writer's own pieces: the in-memory text of a protocol, its
// frame and sections, and the writing of the finished file. The run drivers
// use protocol.h; this header is for the writer and its tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/protocol.h"
#include "reconcile/results.h"
#include "records/dates.h"
#include "records/outcome.h"
#include "records/records.h"

namespace veltran {

// A finished page: its UTF-8 text and what it shows.
struct ProtocolPage {
    std::string text;
    ProtocolTally tally;
};

// Where the text of a protocol goes as it is written, in pieces of whole
// lines of UTF-8.
class ProtocolSink {
public:
    virtual ~ProtocolSink() = default;
    virtual void Write(std::string_view utf8) = 0;
};

// A protocol built line by line in UTF-8. Fixed markup goes in as it stands;
// every value taken from the input goes through Value, which escapes it. Each
// line ends with CR LF. The writer counts what it prints into Tally().
class ProtocolText {
public:
    // The whole text is kept, for TakePage.
    explicit ProtocolText(std::size_t reserve = 0) { text_.reserve(reserve); }
    // The text is handed on to `sink` as it grows, for a protocol of any
    // size; Finish hands on the rest.
    explicit ProtocolText(ProtocolSink& sink) : sink_(&sink) { text_.reserve(kPieceSize + 4096); }

    ProtocolText& Raw(std::string_view markup) {
        text_ += markup;
        return *this;
    }
    ProtocolText& Value(std::string_view value);
    ProtocolText& Int(std::int64_t number);
    ProtocolText& Float(double number);
    ProtocolText& DateText(Date date);
    void End() {
        text_ += "\r\n";
        if (sink_ && text_.size() >= kPieceSize) PassOn();
    }

    // A line of fixed markup.
    void Line(std::string_view markup) { Raw(markup).End(); }
    // "<td>" + escaped value + "</td>" as a line.
    void Cell(std::string_view value) { Raw("<td>").Value(value).Raw("</td>").End(); }
    void IntCell(std::int64_t number) { Raw("<td>").Int(number).Raw("</td>").End(); }
    void DateCell(Date date) { Raw("<td>").DateText(date).Raw("</td>").End(); }

    const std::string& Utf8() const { return text_; }
    ProtocolTally& Tally() { return tally_; }
    // Moves the text and the tally out.
    ProtocolPage TakePage() { return {std::move(text_), std::move(tally_)}; }
    // Hands the rest of the text to the sink and moves the tally out.
    ProtocolTally Finish() {
        PassOn();
        return std::move(tally_);
    }

private:
    static constexpr std::size_t kPieceSize = 64 * 1024;
    void PassOn() {
        if (!text_.empty()) sink_->Write(text_);
        text_.clear();
    }

    std::string text_;
    ProtocolSink* sink_ = nullptr;
    ProtocolTally tally_;
};

// The numbered sections, the no-errors line and the warnings section of one
// enterprise, written between its messages and the tail.
void WriteSections(ProtocolText& out, PeriodMode periodMode, const Enterprise& enterprise,
                   const ReconciliationResult& result);

// The protocol of one enterprise written to `sink`; returns what it shows.
ProtocolTally WriteProtocolText(ProtocolSink& sink, PeriodMode periodMode, DataKind data,
                                const Enterprise& enterprise, const ReconciliationResult& result,
                                int year, const std::string& today);

// Whole documents in UTF-8 with what they show; `today` is the date text of
// the tail.
ProtocolPage BuildProtocolText(PeriodMode periodMode, DataKind data, const Enterprise& enterprise,
                               const ReconciliationResult& result, int year,
                               const std::string& today);
ProtocolPage BuildNoFilesPageText(DataKind kind, PeriodMode periodMode, const std::string& regNum,
                                  int year, const std::string& today);
ProtocolPage BuildNoSuitableFilesPageText(DataKind kind, PeriodMode periodMode,
                                          const std::string& regNum, int year,
                                          const std::string& today);
ProtocolPage BuildRepeatedNumberPageText(DataKind kind, PeriodMode periodMode,
                                         const std::string& regNum, int year,
                                         const std::vector<RepeatedNumber>& errors,
                                         const std::string& today);

// Today's local date as dd.mm.yyyy.
std::string TodayText();

// Converts the UTF-8 text to Windows-1251 and writes it as the file `name` in
// `protocolDir`, replacing a file of that name (see SaveFile). Throws
// RunFailure naming the file when it cannot be written.
void WriteProtocolFile(const std::string& protocolDir, const std::string& name,
                       std::string_view utf8Text);

}  // namespace veltran
