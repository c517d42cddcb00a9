/*
 * Keeps one protocol's encoded text until it can be named. Write encodes each UTF-8 piece to
 * Windows-1251 and keeps it in memory until more than kInMemoryLimit bytes, then moves to a
 * temporary file in the protocol directory. Finish parks a small text in the shared store or
 * closes the file, and Stage then turns either into a closed file at its final path. Any failure
 * is kept in failure_ and raised only by Stage.
 */
#include "protocol/protocol_draft.h"

#include <stdexcept>
#include <utility>

#include "protocol/encoding.h"
#include "records/paths.h"

namespace veltran {

namespace {

constexpr const char* kKind = "Файл протокола";

}  // namespace

ProtocolDraft::ProtocolDraft(std::string protocolDir, ContentStore& store)
    : protocolDir_(std::move(protocolDir)), store_(store) {}

void ProtocolDraft::Write(std::string_view utf8) {
    if (!failure_.empty()) return;
    try {
        if (file_) {
            encoded_.clear();
            AppendWindows1251(encoded_, utf8);
            file_->Write(encoded_);
            return;
        }
        AppendWindows1251(bytes_, utf8);
        // Only the encoded size counts, where a Cyrillic letter takes one byte instead of two in
        // UTF-8.
        if (bytes_.size() > kInMemoryLimit) {
            file_ = std::make_unique<SaveFile>(TemporaryIn{PathFromUtf8(protocolDir_)}, kKind);
            file_->Write(bytes_);
            // Assigning a fresh string releases the buffer, which clear() would keep.
            bytes_ = std::string();
        }
    } catch (const SaveFileError& error) {
        failure_ = error.Reason();
        file_.reset();
        bytes_ = std::string();
    }
}

void ProtocolDraft::Finish() {
    encoded_ = std::string();
    if (!failure_.empty()) return;
    try {
        if (file_) {
            file_->Close();
        } else {
            // The handle is all the draft keeps; the bytes now live in the store.
            stored_ = store_.Put(bytes_);
            bytes_ = std::string();
        }
    } catch (const SaveFileError& error) {
        failure_ = error.Reason();
        file_.reset();
    }
}

std::unique_ptr<SaveFile> ProtocolDraft::Stage(const std::string& name) {
    const std::filesystem::path path = PathFromUtf8(protocolDir_) / PathFromUtf8(name);
    if (!failure_.empty()) {
        throw SaveFileError(std::string(kKind) + " " + Utf8FromPath(path) + ": " + failure_,
                            failure_);
    }
    if (file_) {
        file_->Name(path);
        // The caller takes ownership, so the draft holds no file afterwards.
        return std::move(file_);
    }
    std::string bytes;
    if (stored_) {
        try {
            bytes = store_.Take(*stored_);
        } catch (const std::runtime_error& error) {
            throw SaveFileError(std::string(kKind) + " " + Utf8FromPath(path) + ": " + error.what(),
                                error.what());
        }
    } else {
        bytes = std::move(bytes_);
    }
    // An in-memory draft is written and closed here, as Finish does for a file-backed one.
    auto file = std::make_unique<SaveFile>(path, kKind);
    file->Write(bytes);
    file->Close();
    return file;
}

}  // namespace veltran
