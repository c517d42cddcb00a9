#pragma once
// Values found by a key each value gives, for lookups among many keys (a
// person may have a hundred thousand periods). The values and the hashes of
// their keys lie in one array: a lookup reads one place in memory where a
// node-based map reads three, and adding a value allocates nothing but the
// occasional larger array. The key is not stored but asked of the value
// (`KeyOf`), and only when the hashes agree, so that a slot stays small.
// Values are never removed.
//
// Pointers to values stay valid until the next TryAdd or Reserve.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace veltran {

template <class Key, class Value, class KeyOf, class Hash>
class FlatIndex {
public:
    FlatIndex() = default;
    explicit FlatIndex(KeyOf keyOf) : keyOf_(std::move(keyOf)) {}

    // Room for `count` values without growing.
    void Reserve(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / 4) {
            throw std::length_error("FlatIndex: too many values");
        }
        const std::size_t needed = count + count / 3;  // at most three in four taken
        if (needed > slots_.size()) Grow(needed);
    }

    Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
    const Value* Find(const Key& key) const {
        if (slots_.empty()) return nullptr;
        const std::size_t hash = HashOf(key);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot& slot = slots_[i];
            if (slot.hash == kFree) return nullptr;
            if (slot.hash == hash && keyOf_(slot.value) == key) return &slot.value;
        }
    }

    // The value of the same key as `value`, and whether that is `value`, added
    // now: a value added before keeps its place.
    std::pair<Value*, bool> TryAdd(Value value) {
        Reserve(size_ + 1);
        const Key key = keyOf_(value);
        const std::size_t hash = HashOf(key);
        std::size_t i = hash & Mask();
        for (; slots_[i].hash != kFree; i = (i + 1) & Mask()) {
            if (slots_[i].hash == hash && keyOf_(slots_[i].value) == key) {
                return {&slots_[i].value, false};
            }
        }
        slots_[i] = Slot{hash, std::move(value)};
        ++size_;
        return {&slots_[i].value, true};
    }

    std::size_t Size() const { return size_; }

private:
    // A free slot has no hash; a key whose hash is that takes the next one.
    static constexpr std::size_t kFree = 0;

    struct Slot {
        std::size_t hash = kFree;
        Value value{};
    };

    // The slot is picked by the low bits, so every bit of the key's hash is
    // spread over them first: a standard library may hash a number to its own
    // bits, and the low bits of a day number's are all zero.
    std::size_t HashOf(const Key& key) const {
        std::uint64_t mixed = Hash{}(key);
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
        const auto hash = static_cast<std::size_t>(mixed ^ (mixed >> 31));
        return hash == kFree ? kFree + 1 : hash;
    }

    std::size_t Mask() const { return slots_.size() - 1; }

    // A free slot is never far, so that a search ends soon; slots that a
    // search reads one after another share a cache line.
    void Grow(std::size_t atLeast) {
        std::size_t size = 16;
        while (size < atLeast) size *= 2;
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(size));
        for (Slot& slot : old) {
            if (slot.hash == kFree) continue;
            std::size_t i = slot.hash & Mask();
            while (slots_[i].hash != kFree) i = (i + 1) & Mask();
            slots_[i] = std::move(slot);
        }
    }

    KeyOf keyOf_{};
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace veltran
