/*
 * Assembles the HTML protocol of one enterprise and three error pages from shared pieces: head,
 * parameter block, enterprise messages, sections and tail. All text goes through ProtocolText,
 * which escapes input values and tallies the messages shown. A protocol is either streamed to a
 * ProtocolSink by WriteProtocolText or built whole in memory by BuildProtocolText; the Write*
 * functions build whole text and save it under ProtocolFileName. File names come from
 * SafeFileNamePart, which keeps letters, digits, "-" and blanks and shortens long numbers with a
 * hash. ProtocolNames remembers every name it gives out, so each Claim reserves a fresh name and a
 * number claimed twice gets two.
 */
#include "protocol/protocol.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "protocol/protocol_text.h"
#include "protocol/sections.h"
#include "records/text.h"
#include "veltran/version.h"

// The frame of every protocol file: head and title, header and parameter
// lines, the enterprise's messages, the tail; and the three error pages.

namespace veltran {
namespace {

// Bytes of the registration number's part of a protocol's file name, at most.
constexpr std::size_t kMaxNumberPartBytes = 150;

// FNV-1a over the bytes: start from the 64-bit offset basis, then for each byte xor it in and
// multiply by the 64-bit FNV prime.
std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        // The cast makes bytes above 0x7F enter as 0..255 rather than sign-extended values.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The charset declared here matches the Windows-1251 bytes the protocol is saved in. The
// registration number is input, so it goes through Value; fixed text and the version go through
// Raw.
void WriteHead(ProtocolText& out, const std::string& regNum, int year) {
    out.Line("<html>");
    out.Line("<head>");
    out.Line(R"(<meta http-equiv="Content-Type" content="text/html; charset=Windows-1251" />)");
    out.Line(R"(<style type="text/css"> table {border-collapse: collapse;}</style>)");
    out.Line("<title>");
    out.Raw("Протокол сверки ИС и Перечня ЛП для ")
        .Value(regNum)
        .Raw(" за ")
        .Int(year)
        .Raw(" год")
        .End();
    out.Raw(R"("Вельтран" версия )").Raw(kVersion).End();
    out.Line("</title>");
    out.Line("</head>");
    out.Line("<body>");
    out.Raw(
           R"(<div style="color:blue; font-size:smaller; text-align:right; width:100%"> Протокол подготовлен программой "Вельтран" версии )")
        .Raw(kVersion)
        .Raw("</div><br/>")
        .End();
    out.Line(
        R"(<h2 style="text-align:center">ПРОТОКОЛ<br/>сверки сведений о стаже ЗЛ на соответствующих видах работ с Перечнем</h2>)");
}

// The registration number, the reporting period and the parameters of the
// run. The error pages of a corrective/pension run close the period line with
// an extra break.
void WriteParameters(ProtocolText& out, const std::string& regNum, int year, PeriodMode periodMode,
                     bool extraBreak, DataKind data) {
    out.Raw("Регистрационный номер: <b>").Value(regNum).Raw("</b><br/>").End();
    // WriteDocument always passes false for extraBreak; only the error pages of a
    // corrective/pension run pass true.
    out.Raw("Отчетный период: <b>")
        .Int(year)
        .Raw(extraBreak ? "</b><br/><br/>" : "</b><br/>")
        .End();
    out.Line("<br/><b>Параметры сверки:</b>");
    // A period mode other than Boundary or Actual prints no mode line.
    if (periodMode == PeriodMode::Boundary) out.Line("<br/>Сверка по граничным периодам.");
    if (periodMode == PeriodMode::Actual) out.Line("<br/>Сверка по фактическим периодам.");
    out.Line(data == DataKind::CorrectivePension
                 ? "<br/>Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений."
                 : "<br/>Сверка ИСХОДНЫХ сведений.");
}

// Each line in red or blue is counted as a message of its colour.
void WriteEnterpriseBlock(ProtocolText& out, const Enterprise& enterprise) {
    // Each counter is bumped next to the line it counts, so the tally always matches what the page
    // shows.
    ProtocolTally& tally = out.Tally();
    if (enterprise.secondListFound) {
        out.Line(
            R"(<br/><div style ="color:blue"><b>Предупреждение: было найдено более одного файла Перечня с указанным регистрационным номером. Сверка велась по первому найденному файлу Перечня.</b></div>)");
        ++tally.blueMessages;
    }
    if (enterprise.individualDataFiles.empty()) {
        out.Line(
            R"(<div style ="color:red"><h3>Ошибка! Не было найдено ни одного файла индивидуальных сведений.</h3></div>)");
        ++tally.redMessages;
    }
    if (enterprise.listFile.empty()) {
        out.Line(
            R"(<div style ="color:red"><h3>Ошибка! Не было найдено Перечня с указанным регистрационным номером.</h3></div>)");
        ++tally.redMessages;
    }
    // Message text is input and is escaped. Its colour comes from ColorOf.
    for (const Message& message : enterprise.messages) {
        // Only the Error level counts as red; every other level counts as blue.
        ++(message.level == MessageLevel::Error ? tally.redMessages : tally.blueMessages);
        out.Raw(R"(<br/><div style ="color:)")
            .Raw(ColorOf(message.level))
            .Raw(R"("><b>)")
            .Value(message.text)
            .Raw("</b></div>")
            .End();
    }
}

// The line for the checker's signature, the date, and the end of the document.
void WriteTail(ProtocolText& out, const std::string& today) {
    out.Line(R"(<div width="100%" style="text-align:right">Проверил____________________</div>)");
    out.Raw(R"(<div width="100%" style="text-align:right">Дата:  )").Raw(today).Raw("</div>").End();
    out.Line("</body>");
    out.Line("</html>");
}

// An error page: the head, the parameter block, the heading `title` within
// `open` and "</h3>", the body and the tail.
template <typename Body>
ProtocolPage BuildErrorPage(DataKind kind, PeriodMode periodMode, const std::string& regNum,
                            int year, const std::string& today, std::size_t reserve,
                            std::string_view open, std::string_view title, Body body) {
    // The same flag chooses the extra break after the period line and the corrective/pension
    // parameter line.
    const bool correctivePension = kind == DataKind::CorrectivePension;
    ProtocolText out(reserve);
    WriteHead(out, regNum, year);
    WriteParameters(out, regNum, year, periodMode, correctivePension, kind);
    out.Raw(open).Raw(title).Raw("</h3>").End();
    // The tally records which error page this is, alongside its counts.
    out.Tally().errorPageTitle = title;
    // The body runs after the heading and before the tail. It may be empty or write a table.
    body(out);
    WriteTail(out, today);
    return out.TakePage();
}

// A generous guess of the text's size, so that the buffer grows rarely.
std::size_t EstimateSize(const Enterprise& enterprise, const ReconciliationResult& r) {
    // Example: 1000 rows give 16384 + 1000 * 320 = 336384 bytes. The 64 MiB cap takes over from
    // about 209664 rows.
    std::size_t rows =
        r.dayCountErrors.size() + r.missingPositions.size() + r.nameMismatches.size() +
        r.basisCodeMismatches.size() + r.boundaryMismatches.size() + r.rateMismatches.size() +
        r.workedTimeMismatches.size() + r.workedMissingInIndividualDataWarnings.size() +
        r.workedMissingInNamedListWarnings.size() + r.workedMissingInIndividualDataErrors.size() +
        r.workedMissingInNamedListErrors.size() + r.rateAboveOneWarnings.size() +
        r.actualPeriodsNotInNamedList.size() + r.actualPeriodsNotInIndividualData.size() +
        enterprise.additionalInfoWarnings.size() + enterprise.messages.size();
    // One row for the person plus one for each of their periods.
    for (const auto& p : r.personsNotInNamedList) rows += 1 + p.periods.size();
    for (const auto& p : r.personsNotInIndividualData) rows += 1 + p.periods.size();
    for (const auto& w : enterprise.hoursWarnings) rows += 1 + w.periods.size();
    // Within reason: findings not kept may number millions.
    return std::min<std::size_t>(16384 + rows * 320, std::size_t{64} << 20);
}

std::string SafeFileNamePart(const std::string& regNum) {
    // Only letters, digits, "-" and blanks survive, so that no registration
    // number read from the input can reach outside the protocol directory.
    std::string safe;
    safe.reserve(regNum.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(regNum.data());
    // U8_NEXT works with int32_t indices and length.
    const auto length = static_cast<std::int32_t>(regNum.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past one code point. On ill-formed bytes it sets c below zero and still
        // advances i, so the loop always ends and each bad sequence becomes one "_".
        U8_NEXT(s, i, length, c);
        // u_isalpha takes letters of any script, so a Cyrillic letter keeps both of its UTF-8
        // bytes.
        if (c >= 0 && (c == '-' || c == ' ' || u_isalpha(c) || u_isdigit(c))) {
            safe.append(regNum, static_cast<std::size_t>(start),
                        static_cast<std::size_t>(i - start));
        } else {
            safe += '_';
        }
    }
    // Example: a 200-byte result keeps at most 150 bytes, backed off to a character boundary, then
    // "~" and 16 hex digits, for at most 167 bytes.
    if (safe.size() <= kMaxNumberPartBytes) return safe;
    // A long number keeps its first whole characters, then "~" and a hash of
    // all of it: the name stays within what file systems allow (255 bytes),
    // and "~" cannot come from the rule above, so a shortened name is never
    // another number's usual name.
    std::size_t cut = kMaxNumberPartBytes;
    while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
    // Holds "~", 16 hex digits and the terminating NUL: 18 bytes.
    char hash[24];
    // The hash is taken over the raw number, not the sanitized text. Numbers that differ only in
    // replaced characters or beyond the cut still get different hashes.
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a64(regNum)));
    return safe.substr(0, cut) + hash;
}

}  // namespace

// Example: number "12/34" gives "VELTRAN-<year>-REGNO-12_34.html".
std::string ProtocolFileName(int year, const std::string& regNum) {
    return "VELTRAN-" + std::to_string(year) + "-REGNO-" + SafeFileNamePart(regNum) + ".html";
}

// "~" in the input is itself turned into "_", so a "~" can only come from the hash suffix.
bool IsShortenedFileName(const std::string& regNum) {
    return SafeFileNamePart(regNum).find('~') != std::string::npos;
}

ProtocolNames::ProtocolNames(int year) : year_(year) {}

// Each call reserves a name in taken_ for the rest of the run, even for a number already claimed.
ProtocolNames::Name ProtocolNames::Claim(const std::string& regNum) {
    Name name;
    name.file = ProtocolFileName(year_, regNum);
    name.shortened = IsShortenedFileName(regNum);
    const std::string plain = name.file;
    // The key is upper-cased so names differing only in letter case collide, as on a
    // case-insensitive file system.
    const std::string plainKey = UpperRu(plain);
    // The first number to reach a name keeps it as it is, and sharedWith stays empty.
    if (taken_.emplace(plainKey, regNum).second) return name;
    // Distinct numbers may come to one name (different characters made "_",
    // or letter case on a file system that ignores it): the later protocol
    // gets "-2", "-3", ... before ".html" rather than replace the earlier one.
    // The search goes on where the last one for this name ended: names are
    // never given back, and thousands of numbers may come to one name.
    name.sharedWith = taken_.at(plainKey);
    // The counter starts at 2 the first time a name is shared. Later collisions on the same name
    // resume where the last one stopped.
    int& next = nextSuffix_.try_emplace(plainKey, 2).first->second;
    for (;; ++next) {
        // Drops the 5 bytes of ".html": "…12_34.html" becomes "…12_34-2.html".
        name.file = plain.substr(0, plain.size() - 5) + "-" + std::to_string(next) + ".html";
        // A suffixed name may already belong to another number, e.g. number "12_34-2" whose usual
        // name is "…12_34-2.html". The loop then tries the next suffix.
        if (taken_.emplace(UpperRu(name.file), regNum).second) break;
    }
    // Moves past the suffix just given, so the next search starts beyond it.
    ++next;
    return name;
}

namespace {

// The enterprise protocol shared by the streaming and in-memory paths, so both produce the same
// text. Its parameter block never gets the extra break of the error pages.
void WriteDocument(ProtocolText& out, PeriodMode periodMode, DataKind data,
                   const Enterprise& enterprise, const ReconciliationResult& result, int year,
                   const std::string& today) {
    WriteHead(out, enterprise.registrationNumber, year);
    out.Raw("Страхователь: <b>").Value(enterprise.name).Raw("</b><br/>").End();
    WriteParameters(out, enterprise.registrationNumber, year, periodMode, false, data);
    WriteEnterpriseBlock(out, enterprise);
    WriteSections(out, periodMode, enterprise, result);
    // The count of individual-data files closes the body, just before the tail.
    out.Raw("<b>Всего пачек с ИС ")
        .Int(static_cast<std::int64_t>(enterprise.individualDataFiles.size()));
    out.Raw("</b><br/>").End();
    WriteTail(out, today);
}

}  // namespace

ProtocolTally WriteProtocolText(ProtocolSink& sink, PeriodMode periodMode, DataKind data,
                                const Enterprise& enterprise, const ReconciliationResult& result,
                                int year, const std::string& today) {
    // The text is passed to the sink at line ends once at least 64 KiB has gathered.
    ProtocolText out(sink);
    WriteDocument(out, periodMode, data, enterprise, result, year, today);
    // Finish passes on the last partial piece and returns the tally.
    return out.Finish();
}

ProtocolPage BuildProtocolText(PeriodMode periodMode, DataKind data, const Enterprise& enterprise,
                               const ReconciliationResult& result, int year,
                               const std::string& today) {
    // Reserving the estimate up front keeps the buffer from regrowing while the sections are
    // written.
    ProtocolText out(EstimateSize(enterprise, result));
    WriteDocument(out, periodMode, data, enterprise, result, year, today);
    return out.TakePage();
}

ProtocolPage BuildNoFilesPageText(DataKind kind, PeriodMode periodMode, const std::string& regNum,
                                  int year, const std::string& today) {
    // A fixed page with an empty body, so a fixed reserve is enough.
    return BuildErrorPage(kind, periodMode, regNum, year, today, 4096, "<h3>",
                          "Ошибка! Не было найдено ни одного файла индивидуальных сведений.",
                          [](ProtocolText&) {});
}

ProtocolPage BuildNoSuitableFilesPageText(DataKind kind, PeriodMode periodMode,
                                          const std::string& regNum, int year,
                                          const std::string& today) {
    return BuildErrorPage(kind, periodMode, regNum, year, today, 4096, "<h3>",
                          "Ошибка! Не было найдено ни одного файла индивидуальных сведений с "
                          "подходящими условиями (РегНомер,Год,Тип).",
                          [](ProtocolText&) {});
}

ProtocolPage BuildRepeatedNumberPageText(DataKind kind, PeriodMode periodMode,
                                         const std::string& regNum, int year,
                                         const std::vector<RepeatedNumber>& errors,
                                         const std::string& today) {
    // Example: 10 errors reserve 8192 + 10 * 400 = 12192 bytes.
    const std::size_t reserve = 8192 + errors.size() * 400;
    return BuildErrorPage(
        kind, periodMode, regNum, year, today, reserve,
        R"(<h3 style="text-align:center;color:red">)",
        "Ошибка! Несоответствие правилам ведения персонифицированного учета.",
        [&](ProtocolText& out) {
            out.Line(
                "Таблица 1 <b>В индивидуальных сведениях застрахованное лицо имеет страховой "
                "номер, "
                "который уже встречался у льготника.</b><br/>");
            out.Line(R"(<table width="100%" border="1">)");
            out.Line(R"(<tr style="text-align:center;font-weight:bold">)");
            // The first header row spans 5 + 1 + 5 = 11 columns. The insurance number cell spans
            // both header rows.
            out.Line(R"(<td colspan="5">Застрахованное лицо</td>)");
            out.Line(R"(<td rowspan="2">Страховой номер</td>)");
            out.Line(R"(<td colspan="5">Льготник</td>)");
            out.Line("</tr>");
            out.Line(R"(<tr style="text-align:center;font-weight:bold">)");
            // The second header row gives the five person columns once for each side. It needs no
            // number column, because that cell already spans both rows.
            for (int side = 0; side < 2; ++side) {
                out.Line("<td>№Пачки</td>");
                out.Line("<td>№ВПачке</td>");
                out.Line("<td>Фамилия</td>");
                out.Line("<td>Имя</td>");
                out.Line("<td>Отчество</td>");
            }
            out.Line("</tr>");
            for (const RepeatedNumber& e : errors) {
                out.Line("<tr>");
                // The later holder of the number fills the left five cells and the earlier one the
                // right five. All are input, so Cell escapes them.
                out.Cell(e.laterPack);
                out.Cell(e.laterNumberInPack);
                out.Cell(e.laterSurname);
                out.Cell(e.laterFirstName);
                out.Cell(e.laterPatronymic);
                out.Cell(e.insuranceNumber);
                out.Cell(e.earlierPack);
                out.Cell(e.earlierNumberInPack);
                out.Cell(e.earlierSurname);
                out.Cell(e.earlierFirstName);
                out.Cell(e.earlierPatronymic);
                out.Line("</tr>");
            }
            out.Line("</table>");
            // The error total under the table counts one per table row.
            WriteTotal(
                out, "repeated_insurance_numbers",
                {MessageLevel::Error, R"(<div style ="color:red"><b>ИТОГО ОШИБОК: )", kTotalEnd},
                errors.size());
            out.Line("<br/>");
        });
}

std::string WriteProtocol(PeriodMode periodMode, DataKind data, const Enterprise& enterprise,
                          const ReconciliationResult& result, const std::string& protocolDir,
                          int year) {
    // The protocol is built whole in memory and saved in one write. WriteProtocolFile throws when
    // the file cannot be written, so no name is returned then.
    const std::string name = ProtocolFileName(year, enterprise.registrationNumber);
    WriteProtocolFile(
        protocolDir, name,
        BuildProtocolText(periodMode, data, enterprise, result, year, TodayText()).text);
    return name;
}

std::string WriteNoFilesPage(DataKind kind, PeriodMode periodMode, const std::string& protocolDir,
                             const std::string& regNum, int year) {
    // The error page takes the name the enterprise protocol for this number and year would have.
    const std::string name = ProtocolFileName(year, regNum);
    WriteProtocolFile(protocolDir, name,
                      BuildNoFilesPageText(kind, periodMode, regNum, year, TodayText()).text);
    return name;
}

std::string WriteNoSuitableFilesPage(DataKind kind, PeriodMode periodMode,
                                     const std::string& protocolDir, const std::string& regNum,
                                     int year) {
    const std::string name = ProtocolFileName(year, regNum);
    WriteProtocolFile(
        protocolDir, name,
        BuildNoSuitableFilesPageText(kind, periodMode, regNum, year, TodayText()).text);
    return name;
}

std::string WriteRepeatedNumberPage(DataKind kind, PeriodMode periodMode,
                                    const std::string& protocolDir, const std::string& regNum,
                                    int year, const std::vector<RepeatedNumber>& errors) {
    const std::string name = ProtocolFileName(year, regNum);
    WriteProtocolFile(
        protocolDir, name,
        BuildRepeatedNumberPageText(kind, periodMode, regNum, year, errors, TodayText()).text);
    return name;
}

}  // namespace veltran
