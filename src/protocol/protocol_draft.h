#pragma once
// The protocol of an enterprise written before it may be given its name.
//
// A run builds the protocols of its enterprises as it reads them, but names
// and writes them only once all reading is done, in collection order. A draft
// keeps a small protocol in memory and, once that is done, in a store the run
// shares; a large one goes straight to a temporary file in the protocol
// directory, which committing renames. A protocol of any size thus costs
// little memory and is written once.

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
    // Writes the draft as the file `name` of the protocol directory,
    // replacing a file of that name (see SaveFile). Throws SaveFileError
    // naming the file when it cannot.
    void Commit(const std::string& name);

    // A draft of more bytes than this goes to a file.
    static constexpr std::size_t kInMemoryLimit = std::size_t{1} << 20;

private:
    void Keep(std::string_view bytes);

    std::string protocolDir_;
    ContentStore& store_;
    std::string bytes_;  // Windows-1251, while small
    std::optional<ContentStore::Handle> stored_;
    std::unique_ptr<SaveFile> file_;
    std::string failure_;  // why the draft could not be kept
};

}  // namespace veltran
