#pragma once
// A list of findings of one kind that need not all be held at once.
//
// Comparing the periods of equal dates of one person can find as many
// findings as the product of the two sides' periods: a person with 3 000
// periods of the same dates on both sides has 9 million. Such a list keeps its
// findings only up to a limit; past it, it keeps their number alone, and
// ForEach has the reconciliation make them again, in the same order, one at a
// time, as the protocol prints them.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace veltran {

template <class Record>
class FindingList {
public:
    using Visitor = std::function<void(const Record&)>;
    // Calls its argument with each finding, in the order they were found.
    using Replay = std::function<void(const Visitor&)>;

    // The findings a list holds before it keeps only their number.
    static constexpr std::size_t kDefaultLimit = 4096;

    // Adds the finding `make()` returns. `make` is called only when the
    // finding is kept or visited, so a list past its limit costs a count.
    template <class Make>
    void Add(Make&& make) {
        ++count_;
        if (visitor_) {
            (*visitor_)(make());
            return;
        }
        if (!Kept()) return;
        if (items_.size() >= limit_) {
            items_.clear();
            items_.shrink_to_fit();
            dropped_ = true;
            return;
        }
        items_.push_back(make());
    }
    void push_back(Record record) {
        Add([&] { return std::move(record); });
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Every finding is in memory: the vector-like access below sees them all.
    bool Kept() const { return !dropped_; }
    const Record& operator[](std::size_t i) const { return items_[i]; }
    const Record& front() const { return items_.front(); }
    typename std::vector<Record>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<Record>::const_iterator end() const { return items_.end(); }
    void resize(std::size_t n) {
        items_.resize(n);
        count_ = n;
    }

    // Each finding in order, whether kept or made again.
    void ForEach(const Visitor& visit) const {
        if (Kept()) {
            for (const Record& record : items_) visit(record);
        } else if (replay_) {
            replay_(visit);
        }
    }

    // For the reconciliation: how many to keep; what makes them again once
    // they are no longer kept; and, while making them again, where each goes
    // instead of into the list.
    void SetLimit(std::size_t limit) { limit_ = limit; }
    void SetReplay(Replay replay) { replay_ = std::move(replay); }
    void VisitInstead(const Visitor* visitor) { visitor_ = visitor; }

private:
    std::vector<Record> items_;
    std::size_t count_ = 0;
    std::size_t limit_ = kDefaultLimit;
    bool dropped_ = false;
    const Visitor* visitor_ = nullptr;
    Replay replay_;
};

}  // namespace veltran
