#pragma once
// The protocol of an enterprise written before it may be given its name.
//
// A run builds the protocols of its enterprises as it reads them, but names
// and writes them only once all reading is done, in collection order. A draft
// keeps a small protocol in memory and, once that is done, in a store the run
// shares; a large one goes straight to a temporary file in the protocol
// directory. A protocol of any size thus costs little memory and is written
// once; a run commits its protocols together, so that the disk is waited for
// once for many files.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/protocol_text.h"
#include "records/content_store.h"
#include "records/save_file.h"

namespace veltran {

class ProtocolDraft : public ProtocolSink {
public:
    // `store` keeps finished small drafts; it must outlive the draft.
    ProtocolDraft(std::string protocolDir, ContentStore& store);

    // Takes the next piece of the text, in UTF-8, and keeps it in
    // Windows-1251. A failure to keep it (no temporary file to be had, a
    // full disk) is remembered and raised by Commit.
    void Write(std::string_view utf8) override;
    // No more text: a small draft goes to the store, a file is closed.
    void Finish();
    // The draft as a closed temporary file to be committed as the file
    // `name` of the protocol directory, replacing a file of that name (see
    // SaveFile and SaveFileBatch). Throws SaveFileError naming the file when
    // it cannot be.
    std::unique_ptr<SaveFile> Stage(const std::string& name);

    // A draft of more bytes than this goes to a file.
    static constexpr std::size_t kInMemoryLimit = std::size_t{1} << 20;

private:
    std::string protocolDir_;
    ContentStore& store_;
    std::string bytes_;    // Windows-1251, while small
    std::string encoded_;  // a piece on its way to the file
    std::optional<ContentStore::Handle> stored_;
    std::unique_ptr<SaveFile> file_;
    std::string failure_;  // why the draft could not be kept
};

}  // namespace veltran
