// A small table of values under text keys that remembers the order in which keys were added.
// The event queue, the listener table and the timer table walk their entries in that order.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class V>
class KeyedList {
public:
    using Entry = std::pair<std::string, V>;

    // The value under `key`, or nullptr when the key is not there.
    V* find(std::string_view key) {
        for (auto& entry : entries_)
            if (entry.first == key) return &entry.second;
        return nullptr;
    }
    bool contains(std::string_view key) const {
        for (const auto& entry : entries_)
            if (entry.first == key) return true;
        return false;
    }
    // Appends `value` under `key`; a key that is already there keeps its value and gives false.
    bool add(std::string key, V value) {
        if (contains(key)) return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // Removes the entry under `key` and keeps the order of the others; false when there is none.
    bool remove(std::string_view key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Entries by position, oldest first.
    Entry& at(std::size_t index) { return entries_[index]; }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
