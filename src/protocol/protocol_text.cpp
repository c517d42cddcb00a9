#include "protocol/protocol_text.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include "protocol/encoding.h"
#include "records/failure.h"
#include "records/text.h"

namespace veltran {

ProtocolText& ProtocolText::Value(std::string_view value) {
    text_ += HtmlEscape(value);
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

ProtocolText& ProtocolText::Date(TDate date) {
    text_ += FormatDate(date);
    return *this;
}

std::string TodayText() {
    return FormatDate(Today());
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

namespace {

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace

void WriteProtocolFile(const std::string& protocolDir, const std::string& name,
                       std::string_view utf8Text) {
    const std::filesystem::path path = PathFromUtf8(protocolDir) / PathFromUtf8(name);
    const std::string bytes = EncodeWindows1251(utf8Text);
    auto fail = [&path](const char* what, int error) {
        std::string message = "Файл протокола " + PathToUtf8(path) + ": " + what;
        if (error != 0) message += std::string(" (") + std::strerror(error) + ")";
        throw RunFailure(message);
    };
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) fail("не удалось создать файл", errno);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) fail("не удалось записать файл", errno);
}

}  // namespace veltran
