#include "input/xml_load.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <cerrno>
#include <fstream>
#include <new>
#include <system_error>
#include <utility>

#include "records/failure.h"
#include "records/paths.h"
#include "records/system_error.h"

namespace veltran {

namespace {

std::atomic<std::size_t> filesLoaded{0};

// A loaded file takes a few megabytes (its bytes, its decoded text, its
// nodes) that are freed before the next file. By default glibc hands such
// memory back to the system after each file and the next file faults it in
// afresh, page by page, which cost a third of a run's time. Freed memory is
// kept for reuse instead: the peak stays what the largest moment needs.
void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
    static const bool done = [] {
        constexpr int kKeep = 256 << 20;
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, kKeep);
        return true;
    }();
    (void)done;
#endif
}

}  // namespace

std::size_t XmlFilesLoaded() {
    return filesLoaded.load();
}

XmlDocument LoadXmlDocument(const std::filesystem::path& path) {
    ++filesLoaded;
    KeepFreedMemoryForReuse();
    try {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        if (ec && IsResourceShortage(ec)) {
            throw ResourceFailure::Reading(Utf8FromPath(path), SystemErrorText(ec));
        }
        if (ec || !std::filesystem::exists(status)) return XmlDocument::NotLoaded("файл не найден");
        if (std::filesystem::is_directory(status)) {
            return XmlDocument::NotLoaded("это каталог, а не файл");
        }
        // A pipe or device would block the run or never end.
        if (!std::filesystem::is_regular_file(status)) {
            return XmlDocument::NotLoaded("это не обычный файл");
        }
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // The stream keeps no reason; the system's is left in errno.
            const int error = errno;
            if (IsResourceShortage(error)) {
                throw ResourceFailure::Reading(Utf8FromPath(path), SystemErrorText(error));
            }
            return XmlDocument::NotLoaded("файл не открывается для чтения");
        }
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        in.seekg(0, std::ios::beg);
        if (end < 0 || !in) return XmlDocument::NotLoaded("файл не читается");
        const auto size = static_cast<std::size_t>(end);
        XmlBuffer raw(size);
        in.read(raw.Data(), static_cast<std::streamsize>(size));
        if (static_cast<std::size_t>(in.gcount()) != size) {
            return XmlDocument::NotLoaded("файл не читается");
        }
        raw.SetSize(size);
        DecodedXml text;
        std::string error = DecodeXml(std::move(raw), text);
        if (!error.empty()) return XmlDocument::NotLoaded(std::move(error));
        return XmlDocument::Parse(std::move(text));
    } catch (const ResourceFailure&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw ResourceFailure::Reading(Utf8FromPath(path), kOutOfMemory);
    } catch (const std::exception& e) {
        return XmlDocument::NotLoaded(std::string("файл не читается: ") + e.what());
    }
}

}  // namespace veltran
