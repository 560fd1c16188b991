#pragma once

#include "store/WaypointRecord.h"

#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace wq {

// The most waypoints a document can hold.
inline constexpr int kMaxWaypoints = 32767;

// Counts the changes of a store, for views that redraw it only when it changed. The count only
// grows, also when another store is moved into this one.
class ChangeCount {
public:
    ChangeCount() = default;
    ChangeCount(ChangeCount&&) = default;
    ChangeCount& operator=(ChangeCount&& other) noexcept
    {
        value_ = std::max(value_, other.value_) + 1;
        return *this;
    }

    quint64 value() const { return value_; }
    void add() { ++value_; }

private:
    quint64 value_ = 0;
};

// The ordered, name-keyed collection of the document's waypoints. Positions count from 1; keys
// are the records' names and compare without regard to letter case (full Unicode case folding).
//
// Records sit in slots that never move on delete: a removed record leaves a hole, and a Fenwick
// tree over the slots turns positions into slots and back in O(log n). Holes, and the key texts
// of removed and renamed records, are squeezed out once they outnumber the records, so lookups,
// commits in place, appends and deletes stay O(1) or O(log n) on average at any size.
//
// The name index is kept in two flat arrays, hash buckets and the folded key texts side by side,
// rather than in a node-per-key hash: a lookup in the largest document then reads two places in
// a few hundred memory pages instead of a page per record, which keeps its cost close to that
// in a small document. Compaction works in place, in one sequential pass over each array, and
// allocates nothing: the arrays keep their room for the next round of deletes and renames.
class WaypointStore {
public:
    enum class Result { Done, DuplicateKey, NoSuchRecord };

    int count() const { return liveCount_; }
    // Grows with every change of the records or their order (not with an unchanged record put back).
    quint64 revision() const { return changes_.value(); }
    bool isEmpty() const { return liveCount_ == 0; }
    bool contains(const QString& name) const;
    // 1-based position of the record with this name.
    std::optional<int> positionOf(const QString& name) const;
    // The same, trying `likelyPosition` first: the editor commits the waypoint it shows, whose
    // position it knows, and finding it there needs no trip through the name index.
    std::optional<int> positionOf(const QString& name, int likelyPosition) const;
    const WaypointRecord* find(const QString& name) const;
    // Precondition: 1 <= position <= count().
    const WaypointRecord& at(int position) const;

    Result append(WaypointRecord record);
    // The same for a record built on the heap already, which then never moves. The store takes
    // the record only when it adds it: a refused record stays with the caller.
    Result append(std::unique_ptr<WaypointRecord>& record);

    // A name's key, made ahead of its append: making it also starts fetching the part of the
    // index the append reads, so a reader that makes the key before it builds the record finds
    // that part in the cache instead of waiting for it.
    class PreparedKey {
        friend class WaypointStore;
        using Text = QVarLengthArray<char16_t, 64>;
        Text text;
        quint32 hash = 0;
        QStringView view() const { return QStringView(text.constData(), text.size()); }
    };
    PreparedKey prepareKey(QStringView name) const;
    // Precondition: `key` was prepared from the record's name.
    Result append(std::unique_ptr<WaypointRecord>& record, const PreparedKey& key);

    // Moves the records of `other` to the end of this store, in their order, leaving `other`
    // empty. A reader stages what it reads in a store of its own and hands it over at the end.
    // Precondition: this store holds none of their names.
    void appendAll(WaypointStore&& other);

    // Room for `count` records in all, for a reader that can tell roughly how many are coming:
    // the index is then not rebuilt again and again as it fills.
    void reserve(int count);

    Result insertBefore(int position, WaypointRecord record);
    Result insertAfter(int position, WaypointRecord record);
    // Puts `record` in place of the one at `position`, re-keying it when its name changed.
    Result replaceAt(int position, WaypointRecord record);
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

    // The folded form under which a name is keyed.
    static QString keyOf(QStringView name);

private:
    using Key = PreparedKey;
    using KeyText = PreparedKey::Text;
    // A record and where its folded key stands in keyText_. A removed record leaves its slot
    // empty until the next compaction.
    struct Slot {
        qsizetype keyStart = 0;
        quint32 keyHash = 0;
        std::unique_ptr<WaypointRecord> record;
    };
    // Open addressing with linear probing. The hash is kept so that probing compares texts only
    // on a hash match and growing never reads a text; the key's place so that the comparison
    // goes straight to the text.
    struct Bucket {
        quint32 hash = 0;
        qint32 slot = kFreeBucket;
        qsizetype keyStart = 0;
    };
    static constexpr qint32 kFreeBucket = -1;
    // Where a probe for a key ended: on the key's bucket, or on the free bucket it would take.
    struct Probe {
        qsizetype bucket;
        bool found;
    };

    static void foldKeyText(QStringView name, KeyText& text);
    static Key makeKey(QStringView name);
    // Each key in keyText_ is a header, its length and its slot in two units each, then its text.
    // The slot lets a compaction walk the texts in order and tell whose each one is; a removed
    // or renamed record's old text is marked dead there.
    static constexpr qsizetype kKeyHeaderUnits = 4;
    static constexpr quint32 kDeadKey = 0xFFFFFFFF;
    qsizetype appendKeyText(QStringView text, int slot);
    void markKeyDead(qsizetype keyStart);
    // All key texts, one after the other.
    using KeyTexts = std::vector<char16_t>;
    static QStringView keyTextAt(const KeyTexts& keyText, qsizetype keyStart);
    Probe probe(const Key& key) const;
    std::optional<int> slotOf(const QString& name) const;
    qsizetype bucketOfSlot(int slot) const;
    // Asked on every append, so the test is inline: a bucket count is a power of two of at least
    // the smallest count, so one that holds twice the keys needs no growing.
    void reserveBucketFor(int keyCount)
    {
        if (buckets_.empty() || qsizetype(buckets_.size()) < 2 * qsizetype(keyCount))
            growBucketsFor(keyCount);
    }
    void growBucketsFor(int keyCount);
    void placeInBuckets(const Bucket& bucket);
    void eraseBucket(qsizetype bucket);
    void rekey(int slot, const Key& key);
    void dropSlot(int slot);

    int slotOfPosition(int position) const;
    int positionOfSlot(int slot) const;
    void fenwickAdd(int slot, int delta);
    int fenwickPrefix(int slotCount) const;
    void fenwickPushBack();
    void fenwickOverFullSlots();
    void pushSlot(Slot slot);
    void rebuild();
    void compactIfSparse();
    void closeSlotHoles();
    void squeezeKeyText();
    void repointBuckets();

    std::vector<Slot> slots_;
    std::vector<int> fenwick_; // 1-based over slots
    std::vector<Bucket> buckets_; // a power of two in size, at most half used
    KeyTexts keyText_;
    int deadKeys_ = 0; // keys in keyText_ of removed or renamed records
    // Where each slot went in the last compaction that closed holes (-1: removed); kept between
    // compactions so that they allocate nothing.
    std::vector<int> movedSlot_;
    int liveCount_ = 0;
    ChangeCount changes_;
};

} // namespace wq
