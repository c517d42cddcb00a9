/*
 * Formats values into a protocol's text, escaping input through Value. It also gives today's date
 * text and saves a whole protocol, encoding all of it to Windows-1251 in one pass.
 */
#include "protocol/protocol_text.h"

#include "protocol/encoding.h"
#include "records/paths.h"
#include "records/save_file.h"
#include "records/text.h"

namespace veltran {

ProtocolText& ProtocolText::Value(std::string_view value) {
    AppendHtmlEscaped(text_, value);
    return *this;
}

ProtocolText& ProtocolText::Int(std::int64_t number) {
    text_ += std::to_string(number);
    return *this;
}

ProtocolText& ProtocolText::Float(double number) {
    text_ += FormatFloat(number);
    return *this;
}

ProtocolText& ProtocolText::DateText(Date date) {
    text_ += FormatDate(date);
    return *this;
}

std::string TodayText() {
    return FormatDate(Today());
}

void WriteProtocolFile(const std::string& protocolDir, const std::string& name,
                       std::string_view utf8Text) {
    // Unlike ProtocolDraft, which encodes piece by piece, the whole text is encoded before the
    // single save.
    SaveWholeFile(PathFromUtf8(protocolDir) / PathFromUtf8(name), EncodeWindows1251(utf8Text),
                  "Файл протокола");
}

}  // namespace veltran
