#pragma once

#include "store/WaypointRecord.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace wq {

// The ordered, name-keyed collection of the document's waypoints. Positions count from 1; keys
// are the records' names and compare without regard to letter case (full Unicode case folding).
//
// Records sit in slots that never move on delete: a removed record leaves a hole, and a Fenwick
// tree over the slots turns positions into slots and back in O(log n). Holes are squeezed out
// once they outnumber the records, so lookups, commits in place, appends and deletes stay O(1)
// or O(log n) on average at any size.
class WaypointStore {
public:
    enum class Result { Done, DuplicateKey, NoSuchRecord };

    int count() const { return liveCount_; }
    bool isEmpty() const { return liveCount_ == 0; }
    bool contains(const QString& name) const;
    // 1-based position of the record with this name.
    std::optional<int> positionOf(const QString& name) const;
    const StoredWaypoint* find(const QString& name) const;
    // Precondition: 1 <= position <= count().
    const StoredWaypoint& at(int position) const;

    Result append(StoredWaypoint record);
    // The same for a record built on the heap already, which then never moves.
    Result append(std::unique_ptr<StoredWaypoint> record);
    Result insertBefore(int position, StoredWaypoint record);
    Result insertAfter(int position, StoredWaypoint record);
    // Puts `record` in place of the one at `position`, re-keying it when its name changed.
    Result replaceAt(int position, StoredWaypoint record);
    Result removeKey(const QString& name);
    Result removeAt(int position);
    void clear();

    template <typename Visitor>
    void forEach(Visitor&& visit) const
    {
        for (const auto& slot : slots_) {
            if (slot.record)
                visit(*slot.record);
        }
    }

    static QString keyOf(QStringView name);

private:
    // A removed record leaves its slot empty until the next compaction.
    struct Slot {
        QString key;
        std::unique_ptr<StoredWaypoint> record;
    };

    static QString nameOf(const StoredWaypoint& record) { return record[Cell::Name].toString(); }
    int slotOfPosition(int position) const;
    int positionOfSlot(int slot) const;
    void fenwickAdd(int slot, int delta);
    int fenwickPrefix(int slotCount) const;
    void fenwickPushBack();
    void pushSlot(Slot slot);
    // Adds a slot whose key is in slotOfKey_ already.
    void pushKeyedSlot(Slot slot);
    void rebuild(std::vector<Slot> entries);
    void compactIfSparse();

    std::vector<Slot> slots_;
    std::vector<int> fenwick_; // 1-based over slots
    QHash<QString, int> slotOfKey_;
    int liveCount_ = 0;
};

} // namespace wq
