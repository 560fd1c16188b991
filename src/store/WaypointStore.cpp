#include "store/WaypointStore.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>

namespace wq {

namespace {

int lowBit(int i)
{
    return i & -i;
}

constexpr qsizetype kSmallestBucketCount = 64;

} // namespace

WaypointStore::Key WaypointStore::makeKey(QStringView name)
{
    Key key;
    // Plain ASCII names, nearly all of them, are lowered in one pass.
    key.text.resize(name.size());
    char16_t* out = key.text.data();
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        if (code >= 0x80) {
            // Upper-casing first applies the full mappings (ß → SS), so folding afterwards
            // matches "Straße" with "STRASSE" as well as "Café" with "CAFÉ".
            const QString folded = name.toString().toUpper().toCaseFolded();
            key.text.resize(folded.size());
            std::copy_n(folded.utf16(), folded.size(), key.text.data());
            break;
        }
        *out++ = (code >= u'A' && code <= u'Z') ? char16_t(code + (u'a' - u'A')) : code;
    }
    key.hash = quint32(qHash(key.view(), QHashSeed::globalSeed()));
    return key;
}

QString WaypointStore::keyOf(QStringView name)
{
    const Key key = makeKey(name);
    return key.view().toString();
}

qsizetype WaypointStore::appendKeyText(QStringView text)
{
    const qsizetype start = qsizetype(keyText_.size());
    keyText_.resize(std::size_t(start + kKeyLengthUnits + text.size()));
    char16_t* out = keyText_.data() + start;
    auto length = quint64(text.size());
    for (qsizetype unit = 0; unit < kKeyLengthUnits; ++unit, length >>= 16)
        *out++ = char16_t(length & 0xFFFF);
    std::copy_n(text.utf16(), text.size(), out);
    return start;
}

QStringView WaypointStore::keyTextAt(const std::vector<char16_t>& keyText, qsizetype keyStart)
{
    const char16_t* key = keyText.data() + keyStart;
    quint64 length = 0;
    for (qsizetype unit = kKeyLengthUnits - 1; unit >= 0; --unit)
        length = (length << 16) | key[unit];
    return QStringView(key + kKeyLengthUnits, qsizetype(length));
}

WaypointStore::Probe WaypointStore::probe(const Key& key) const
{
    const qsizetype mask = qsizetype(buckets_.size()) - 1;
    for (qsizetype i = key.hash & mask;; i = (i + 1) & mask) {
        const Bucket& bucket = buckets_[i];
        if (bucket.slot == kFreeBucket)
            return {i, false};
        if (bucket.hash == key.hash && keyTextAt(keyText_, bucket.keyStart) == key.view())
            return {i, true};
    }
}

std::optional<int> WaypointStore::slotOf(const QString& name) const
{
    if (liveCount_ == 0)
        return std::nullopt;
    const Probe found = probe(makeKey(name));
    if (!found.found)
        return std::nullopt;
    return buckets_[found.bucket].slot;
}

qsizetype WaypointStore::bucketOfSlot(int slot) const
{
    const qsizetype mask = qsizetype(buckets_.size()) - 1;
    qsizetype i = slots_[slot].keyHash & mask;
    while (buckets_[i].slot != slot)
        i = (i + 1) & mask;
    return i;
}

void WaypointStore::reserveBucketFor(int keyCount)
{
    const qsizetype wanted = std::max(kSmallestBucketCount, qsizetype(std::bit_ceil(2 * size_t(keyCount))));
    if (qsizetype(buckets_.size()) >= wanted)
        return;
    buckets_.assign(size_t(wanted), Bucket{});
    for (int slot = 0; slot < int(slots_.size()); ++slot) {
        if (slots_[slot].record)
            placeInBuckets(Bucket{slots_[slot].keyHash, slot, slots_[slot].keyStart});
    }
}

void WaypointStore::placeInBuckets(const Bucket& bucket)
{
    const qsizetype mask = qsizetype(buckets_.size()) - 1;
    qsizetype i = bucket.hash & mask;
    while (buckets_[i].slot != kFreeBucket)
        i = (i + 1) & mask;
    buckets_[i] = bucket;
}

void WaypointStore::eraseBucket(qsizetype bucket)
{
    // Backward shift: later members of the probe run move up so that no probe stops early.
    const qsizetype mask = qsizetype(buckets_.size()) - 1;
    qsizetype hole = bucket;
    for (qsizetype i = (hole + 1) & mask; buckets_[i].slot != kFreeBucket; i = (i + 1) & mask) {
        const qsizetype home = buckets_[i].hash & mask;
        const bool homeAfterHole = ((i - home) & mask) < ((i - hole) & mask);
        if (!homeAfterHole) {
            buckets_[hole] = buckets_[i];
            hole = i;
        }
    }
    buckets_[hole] = Bucket{};
}

WaypointStore::Slot WaypointStore::keyedSlot(const Key& key, std::unique_ptr<StoredWaypoint> record)
{
    return Slot{appendKeyText(key.view()), key.hash, std::move(record)};
}

void WaypointStore::rekey(int slot, const Key& key)
{
    Slot& target = slots_[slot];
    eraseBucket(bucketOfSlot(slot));
    ++deadKeys_;
    target.keyStart = appendKeyText(key.view());
    target.keyHash = key.hash;
    placeInBuckets(Bucket{key.hash, slot, target.keyStart});
}

void WaypointStore::dropSlot(int slot)
{
    eraseBucket(bucketOfSlot(slot));
    slots_[slot].record.reset();
    ++deadKeys_;
    fenwickAdd(slot, -1);
    --liveCount_;
    compactIfSparse();
}

bool WaypointStore::contains(const QString& name) const
{
    return slotOf(name).has_value();
}

std::optional<int> WaypointStore::positionOf(const QString& name) const
{
    const std::optional<int> slot = slotOf(name);
    if (!slot)
        return std::nullopt;
    return positionOfSlot(*slot);
}

const StoredWaypoint* WaypointStore::find(const QString& name) const
{
    const std::optional<int> slot = slotOf(name);
    return slot ? slots_[*slot].record.get() : nullptr;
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
    reserveBucketFor(liveCount_ + 1);
    const Key key = makeKey(nameOf(*stored));
    // One probe both tells a taken name and finds the bucket for a free one.
    const Probe found = probe(key);
    if (found.found)
        return Result::DuplicateKey;
    Slot slot = keyedSlot(key, std::move(stored));
    buckets_[found.bucket] = Bucket{key.hash, int(slots_.size()), slot.keyStart};
    pushSlot(std::move(slot));
    return Result::Done;
}

WaypointStore::Result WaypointStore::insertBefore(int position, StoredWaypoint record)
{
    if (position < 1 || position > liveCount_)
        return position == liveCount_ + 1 ? append(std::move(record)) : Result::NoSuchRecord;
    const Key key = makeKey(nameOf(record));
    if (probe(key).found)
        return Result::DuplicateKey;
    // Inserting in the middle is rare (commits replace in place), so a full rebuild is fine here.
    const int slot = slotOfPosition(position);
    slots_.insert(slots_.begin() + slot, keyedSlot(key, std::make_unique<StoredWaypoint>(std::move(record))));
    rebuild();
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
    const Key key = makeKey(nameOf(record));
    if (key.view() != keyTextAt(keyText_, slots_[slot].keyStart)) {
        if (probe(key).found)
            return Result::DuplicateKey;
        rekey(slot, key);
    }
    *slots_[slot].record = std::move(record);
    compactIfSparse();
    return Result::Done;
}

WaypointStore::Result WaypointStore::removeKey(const QString& name)
{
    const std::optional<int> slot = slotOf(name);
    if (!slot)
        return Result::NoSuchRecord;
    dropSlot(*slot);
    return Result::Done;
}

WaypointStore::Result WaypointStore::removeAt(int position)
{
    if (position < 1 || position > liveCount_)
        return Result::NoSuchRecord;
    dropSlot(slotOfPosition(position));
    return Result::Done;
}

void WaypointStore::clear()
{
    slots_.clear();
    fenwick_.clear();
    buckets_.clear();
    keyText_.clear();
    deadKeys_ = 0;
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
    // Node i covers the slots (i - lowBit(i), i]: the new record plus what is live before it,
    // which is all of them while no record has been removed.
    const bool noHoles = liveCount_ == int(slots_.size()) - 1;
    fenwick_.push_back(noHoles ? lowBit(i) : 1 + fenwickPrefix(i - 1) - fenwickPrefix(i - lowBit(i)));
}

void WaypointStore::pushSlot(Slot slot)
{
    slots_.push_back(std::move(slot));
    fenwickPushBack();
    ++liveCount_;
}

void WaypointStore::rebuild()
{
    std::vector<Slot> entries = std::move(slots_);
    const std::vector<char16_t> oldKeyText = std::move(keyText_);
    clear();
    slots_.reserve(entries.size());
    for (Slot& entry : entries) {
        if (!entry.record)
            continue;
        const qsizetype oldStart = entry.keyStart;
        const auto text = oldKeyText.cbegin() + oldStart;
        const auto end = text + kKeyLengthUnits + keyTextAt(oldKeyText, oldStart).size();
        entry.keyStart = qsizetype(keyText_.size());
        keyText_.insert(keyText_.end(), text, end);
        pushSlot(std::move(entry));
    }
    reserveBucketFor(liveCount_);
}

void WaypointStore::compactIfSparse()
{
    if (deadKeys_ > 64 && deadKeys_ > liveCount_)
        rebuild();
}

} // namespace wq
