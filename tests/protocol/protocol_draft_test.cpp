/*
 * Checks ProtocolDraft, which takes a page as UTF-8 pieces, encodes them to Windows-1251, and
 * holds them in memory until the encoded size passes kInMemoryLimit. Past that limit it keeps them
 * in a .tmp file in its directory. Finish ends the writing, Stage hands the draft on under a file
 * name, and a SaveFileBatch commit writes the final file. Each test checks the bytes written,
 * whether a .tmp file was there before the commit, and that none is left after it.
 */
#include "protocol/protocol_draft.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "protocol/encoding.h"
#include "records/content_store.h"
#include "records/save_file.h"
#include "support/test_support.h"

namespace veltran {
namespace {

constexpr std::size_t kLimit = ProtocolDraft::kInMemoryLimit;

bool HasTemporaryFile(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".tmp") return true;
    }
    return false;
}

// The bytes of a protocol do not depend on whether, or at which piece, the
// draft leaves memory for a file.
TEST(ProtocolDraft, TheBytesAreTheSameInMemoryAndInAFileWhereverItSpills) {
    const std::string cyrillic = "Протокол ";          // 17 bytes of UTF-8, 9 encoded
    const std::string reference = "\xF0\x9F\x98\x80";  // 4 bytes of UTF-8, 9 encoded
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        bool spills;
    };
    // The limit counts encoded bytes. kLimit-1 plus one byte is exactly kLimit and stays in
    // memory. kLimit-8 plus a 4-byte character that becomes a 9-byte reference gives kLimit+1, so
    // the draft spills.
    const Case cases[] = {
        {"exactly the limit", {std::string(kLimit - 1, 'a'), "b"}, false},
        {"one byte over", {std::string(kLimit, 'a'), "b", "after"}, true},
        {"the first piece", {std::string(kLimit + 1, 'a'), cyrillic, reference}, true},
        {"by a reference's growth", {std::string(kLimit - 8, 'a'), reference, cyrillic}, true},
        {"mid-way, then many pieces",
         {std::string(kLimit / 2, 'a'), std::string(kLimit / 2, 'b'), reference, cyrillic,
          std::string(3 * kLimit, 'c'), "\xD0", "\xFF", ""},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ContentStore store;
        ProtocolDraft draft(dir.Path().string(), store);
        std::string expected;
        for (const std::string& piece : c.pieces) {
            draft.Write(piece);
            expected += EncodeWindows1251(piece);
        }
        draft.Finish();
        // A .tmp file exists before the commit only in the cases that passed the limit.
        EXPECT_EQ(HasTemporaryFile(dir.Path()), c.spills);
        SaveFileBatch batch(dir.Path());
        batch.Add(draft.Stage("p.htm"));
        batch.Commit();
        EXPECT_TRUE(test::ReadFile(dir.Path() / "p.htm") == expected);
        EXPECT_FALSE(HasTemporaryFile(dir.Path()));
    }
}

// A draft that cannot be kept says so when it is staged, in memory or not.
TEST(ProtocolDraft, AFailureToKeepItIsRaisedWhenStaged) {
    // 10 bytes stay in memory, while kLimit+1 passes the limit. In both cases a missing directory
    // is reported only by Stage, after Write and Finish have run.
    for (const std::size_t size : {std::size_t{10}, kLimit + 1}) {
        test::TempDir dir;
        ContentStore store;
        ProtocolDraft draft((dir.Path() / "missing").string(), store);
        draft.Write(std::string(size, 'a'));
        draft.Write("more");
        draft.Finish();
        EXPECT_THROW(draft.Stage("p.htm"), SaveFileError) << size;
    }
}

}  // namespace
}  // namespace veltran
