// Bytes put aside and read back: in memory, in the temporary file past the
// budget, and taken in any order with the memory of finished pieces given
// back.

#include "records/content_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace veltran {
namespace {

TEST(ContentStore, GivesBackWhatWasPutInAnyOrderFromMemoryOrFile) {
    for (const std::size_t budget :
         {std::size_t{0}, std::size_t{3} << 20, ContentStore::kDefaultBudget * 4}) {
        ContentStore store(budget);
        std::mt19937 random(7);
        std::vector<std::string> texts;
        std::vector<ContentStore::Handle> handles;
        // Records of up to 300 KB, so that several fill each piece of memory.
        for (int i = 0; i < 60; ++i) {
            texts.push_back(std::string(random() % 300000, static_cast<char>('a' + i % 26)) +
                            std::to_string(i));
            handles.push_back(store.Put(texts.back()));
        }
        std::vector<std::size_t> order(texts.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            if (i % 5 == 0) {
                EXPECT_EQ(store.Get(handles[i]), texts[i]) << "record " << i;
            }
            EXPECT_EQ(store.Take(handles[i]), texts[i]) << "record " << i;
        }
    }
}

}  // namespace
}  // namespace veltran
