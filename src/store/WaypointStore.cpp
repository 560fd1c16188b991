#include "store/WaypointStore.h"

namespace wq {

namespace {
int lowBit(int i)
{
    return i & -i;
}
} // namespace

QString WaypointStore::keyOf(QStringView name)
{
    // Plain ASCII names, nearly all of them, are lowered in one pass into the key's own buffer.
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        if (code >= 0x80) {
            // Upper-casing first applies the full mappings (ß → SS), so folding afterwards
            // matches "Straße" with "STRASSE" as well as "Café" with "CAFÉ".
            return name.toString().toUpper().toCaseFolded();
        }
        *out++ = (code >= u'A' && code <= u'Z') ? QChar(char16_t(code + (u'a' - u'A'))) : c;
    }
    return key;
}

bool WaypointStore::contains(const QString& name) const
{
    return slotOfKey_.contains(keyOf(name));
}

std::optional<int> WaypointStore::positionOf(const QString& name) const
{
    const auto it = slotOfKey_.constFind(keyOf(name));
    if (it == slotOfKey_.cend())
        return std::nullopt;
    return positionOfSlot(*it);
}

const StoredWaypoint* WaypointStore::find(const QString& name) const
{
    const auto it = slotOfKey_.constFind(keyOf(name));
    if (it == slotOfKey_.cend())
        return nullptr;
    return slots_[*it].record.get();
}

const StoredWaypoint& WaypointStore::at(int position) const
{
    return *slots_[slotOfPosition(position)].record;
}

WaypointStore::Result WaypointStore::append(StoredWaypoint record)
{
    return append(std::make_unique<StoredWaypoint>(std::move(record)));
}

WaypointStore::Result WaypointStore::append(std::unique_ptr<StoredWaypoint> stored)
{
    QString key = keyOf(nameOf(*stored));
    // One hash lookup both tells a taken name and claims a free one.
    const qsizetype keysBefore = slotOfKey_.size();
    int& slotOfNewKey = slotOfKey_[key];
    if (slotOfKey_.size() == keysBefore)
        return Result::DuplicateKey;
    slotOfNewKey = int(slots_.size());
    pushKeyedSlot(Slot{std::move(key), std::move(stored)});
    return Result::Done;
}

WaypointStore::Result WaypointStore::insertBefore(int position, StoredWaypoint record)
{
    if (position < 1 || position > liveCount_)
        return position == liveCount_ + 1 ? append(std::move(record)) : Result::NoSuchRecord;
    if (contains(nameOf(record)))
        return Result::DuplicateKey;
    // Inserting in the middle is rare (commits replace in place), so a full rebuild is fine here.
    const int slot = slotOfPosition(position);
    std::vector<Slot> entries = std::move(slots_);
    QString key = keyOf(nameOf(record));
    entries.insert(entries.begin() + slot,
                 Slot{std::move(key), std::make_unique<StoredWaypoint>(std::move(record))});
    rebuild(std::move(entries));
    return Result::Done;
}

WaypointStore::Result WaypointStore::insertAfter(int position, StoredWaypoint record)
{
    if (position < 1 || position > liveCount_)
        return Result::NoSuchRecord;
    if (position == liveCount_)
        return append(std::move(record));
    return insertBefore(position + 1, std::move(record));
}

WaypointStore::Result WaypointStore::replaceAt(int position, StoredWaypoint record)
{
    if (position < 1 || position > liveCount_)
        return Result::NoSuchRecord;
    const int slot = slotOfPosition(position);
    Slot& target = slots_[slot];
    QString newKey = keyOf(nameOf(record));
    if (newKey != target.key) {
        if (slotOfKey_.contains(newKey))
            return Result::DuplicateKey;
        slotOfKey_.remove(target.key);
        slotOfKey_.insert(newKey, slot);
        target.key = std::move(newKey);
    }
    *target.record = std::move(record);
    return Result::Done;
}

WaypointStore::Result WaypointStore::removeKey(const QString& name)
{
    const auto it = slotOfKey_.constFind(keyOf(name));
    if (it == slotOfKey_.cend())
        return Result::NoSuchRecord;
    const int slot = *it;
    slotOfKey_.erase(it);
    slots_[slot].record.reset();
    slots_[slot].key.clear();
    fenwickAdd(slot, -1);
    --liveCount_;
    compactIfSparse();
    return Result::Done;
}

WaypointStore::Result WaypointStore::removeAt(int position)
{
    if (position < 1 || position > liveCount_)
        return Result::NoSuchRecord;
    return removeKey(nameOf(at(position)));
}

void WaypointStore::clear()
{
    slots_.clear();
    fenwick_.clear();
    slotOfKey_.clear();
    liveCount_ = 0;
}

int WaypointStore::slotOfPosition(int position) const
{
    if (liveCount_ == int(slots_.size()))
        return position - 1;
    // Descend the Fenwick tree to the slot holding the position-th record.
    int slot = 0;
    int remaining = position;
    int step = 1;
    while (step * 2 <= int(fenwick_.size()) - 1)
        step *= 2;
    for (; step > 0; step /= 2) {
        const int next = slot + step;
        if (next < int(fenwick_.size()) && fenwick_[next] < remaining) {
            slot = next;
            remaining -= fenwick_[next];
        }
    }
    return slot; // 0-based: the Fenwick index one past the prefix
}

int WaypointStore::positionOfSlot(int slot) const
{
    if (liveCount_ == int(slots_.size()))
        return slot + 1;
    return fenwickPrefix(slot + 1);
}

void WaypointStore::fenwickAdd(int slot, int delta)
{
    for (int i = slot + 1; i < int(fenwick_.size()); i += lowBit(i))
        fenwick_[i] += delta;
}

int WaypointStore::fenwickPrefix(int slotCount) const
{
    int sum = 0;
    for (int i = slotCount; i > 0; i -= lowBit(i))
        sum += fenwick_[i];
    return sum;
}

void WaypointStore::fenwickPushBack()
{
    if (fenwick_.empty())
        fenwick_.push_back(0);
    const int i = int(fenwick_.size());
    // Node i covers the slots (i - lowBit(i), i]: the new record plus what is live before it.
    fenwick_.push_back(1 + fenwickPrefix(i - 1) - fenwickPrefix(i - lowBit(i)));
}

void WaypointStore::pushSlot(Slot slot)
{
    slotOfKey_.insert(slot.key, int(slots_.size()));
    pushKeyedSlot(std::move(slot));
}

void WaypointStore::pushKeyedSlot(Slot slot)
{
    slots_.push_back(std::move(slot));
    fenwickPushBack();
    ++liveCount_;
}

void WaypointStore::rebuild(std::vector<Slot> entries)
{
    clear();
    slots_.reserve(entries.size());
    slotOfKey_.reserve(qsizetype(entries.size()));
    for (auto& slot : entries) {
        if (slot.record)
            pushSlot(std::move(slot));
    }
}

void WaypointStore::compactIfSparse()
{
    const int holes = int(slots_.size()) - liveCount_;
    if (holes > 64 && holes > liveCount_)
        rebuild(std::move(slots_));
}

} // namespace wq
