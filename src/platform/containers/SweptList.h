#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

// The program's one rule for lists that change while they are walked: snapshot, flag, sweep.
//
// - Snapshot: a walk visits the entries the list held when the walk began, in their order;
//   entries added meanwhile wait for the next walk.
// - Flag: an entry is removed by marking it (each list says how its entries are marked), so no
//   walk reaches it again, while the one that is running it stays valid.
// - Sweep: marked entries leave the list when the outermost walk ends, and at once outside walks.
//
// Entries are only ever appended, so a walk that stops at the length it began with sees its
// snapshot without copying anything. The event dispatcher, the tweener and the timers keep their
// entries in this list; the display list, whose children move and must leave at once, copies
// itself only when it changes during a walk (DisplayObjectContainer); the game's item lists,
// walked by index, step back one place after each removal.
template <class T, bool (*IsMarked)(const T&)>
class SweptList {
public:
    // Appended: a walk running now does not reach it.
    void add(T entry) { entries_.push_back(std::move(entry)); }

    // Calls visit(entry) for each entry of the snapshot not marked by the time the walk reaches
    // it. visit may add, mark, sweep and walk again; an entry stays valid while it runs, but a
    // reference to it is not kept across an add.
    template <class Visit>
    void walk(Visit&& visit) {
        const WalkScope scope(*this);
        for (std::size_t i = 0; i < scope.end; ++i) {
            if (!IsMarked(entries_[i])) visit(entries_[i]);
        }
    }

    // Removes the marked entries, or leaves that to the end of the running walk.
    void sweep() {
        if (walks_ == 0) std::erase_if(entries_, [](const T& entry) { return IsMarked(entry); });
    }

    bool anyUnmarked() const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [](const T& entry) { return !IsMarked(entry); });
    }
    // Every entry, marked ones included, for reads that call out to nothing.
    const std::vector<T>& entries() const { return entries_; }

private:
    struct WalkScope {
        explicit WalkScope(SweptList& l) : list(l), end(l.entries_.size()) { ++list.walks_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        ~WalkScope() {
            --list.walks_;
            list.sweep();
        }
        SweptList& list;
        const std::size_t end;
    };

    std::vector<T> entries_;
    int walks_ = 0;
};

}  // namespace platform
