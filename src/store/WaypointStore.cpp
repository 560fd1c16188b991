/*
 * Keeps waypoint records in order and finds them by position or by name regardless of case.
 * Records sit in slots; a removed one leaves an empty slot, and a Fenwick tree counts the live
 * slots to translate between slots and 1-based positions. Names are folded into keys, written one
 * after another into a shared text buffer and found through an open-addressing hash table whose
 * buckets hold the hash, the slot and the key's offset. Slots, buckets and key headers refer to
 * each other by number, so an operation that moves one must update the others. Compaction does
 * this once dead keys outnumber live records.
 */
#include "store/WaypointStore.h"

#include "store/Prefetch.h"
#include "text/TextHash.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wq {

namespace {

// The lowest set bit of i, which is the number of slots that Fenwick node i covers: lowBit(12) is
// 4, so node 12 covers slots 8 to 11.
int lowBit(int i)
{
    return i & -i;
}

constexpr qsizetype kSmallestBucketCount = 64;

// A key text's header: its length, then its slot, each in two units, low half first. Names stay
// far below 2^32 units.
void writeKeyHeader(char16_t* key, quint32 length, quint32 slot)
{
    key[0] = char16_t(length & 0xFFFF);
    key[1] = char16_t(length >> 16);
    // Slot 70000 is stored as 4464 here and 1 in the next unit, since 65536 + 4464 = 70000.
    key[2] = char16_t(slot & 0xFFFF);
    key[3] = char16_t(slot >> 16);
}

quint32 headerLength(const char16_t* key)
{
    return quint32(key[0]) | quint32(key[1]) << 16;
}

quint32 headerSlot(const char16_t* key)
{
    return quint32(key[2]) | quint32(key[3]) << 16;
}

// Lowers a plain ASCII text into `out`; false, with `out` half written, when the text holds any
// other character.
bool lowerAscii(QStringView text, char16_t* out)
{
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
#ifdef __SSE2__
    // Eight units at a time: names are read and looked up by the tens of thousands.
    const __m128i nonAscii = _mm_set1_epi16(qint16(0xFF80));
    const __m128i beforeA = _mm_set1_epi16(u'A' - 1);
    const __m128i afterZ = _mm_set1_epi16(u'Z' + 1);
    const __m128i caseBit = _mm_set1_epi16(u'a' - u'A');
    for (; end - in >= 8; in += 8, out += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i high = _mm_and_si128(units, nonAscii);
        // A full mask means that all eight units had no bit above 0x7F.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
            return false;
        // Signed comparisons hold, as every unit is below 0x80 now.
        const __m128i upper =
            _mm_and_si128(_mm_cmpgt_epi16(units, beforeA), _mm_cmplt_epi16(units, afterZ));
        // The mask is all ones in the lanes that hold a capital, so only those get the case bit
        // added.
        const __m128i lowered = _mm_add_epi16(units, _mm_and_si128(upper, caseBit));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lowered);
    }
#endif
    // Takes the last seven units or fewer, or the whole text where SSE2 is not available.
    for (; in != end; ++in, ++out) {
        const char16_t code = *in;
        if (code >= 0x80)
            return false;
        *out = (code >= u'A' && code <= u'Z') ? char16_t(code + (u'a' - u'A')) : code;
    }
    return true;
}

} // namespace

void WaypointStore::foldKeyText(QStringView name, KeyText& text)
{
    // Plain ASCII names, nearly all of them, are simply lowered.
    text.resize(name.size());
    if (lowerAscii(name, text.data()))
        return;
    // Upper-casing first applies the full mappings (ß → SS), so folding afterwards matches
    // "Straße" with "STRASSE" as well as "Café" with "CAFÉ".
    const QString folded = name.toString().toUpper().toCaseFolded();
    // Folding can change the length, as "ß" becomes "ss", so the buffer is sized again and
    // whatever lowerAscii left in it is overwritten.
    text.resize(folded.size());
    std::copy_n(folded.utf16(), folded.size(), text.data());
}

WaypointStore::Key WaypointStore::makeKey(QStringView name)
{
    Key key;
    foldKeyText(name, key.text);
    // The seed is the process-wide one, so hashes from different stores agree and appendAll can
    // take them over.
    key.hash = quint32(hashText(key.view(), QHashSeed::globalSeed()));
    return key;
}

QString WaypointStore::keyOf(QStringView name)
{
    // Callers key their own tables with it, which hash it themselves.
    KeyText text;
    foldKeyText(name, text);
    return QStringView(text.constData(), text.size()).toString();
}

// Gives an offset rather than a pointer, because the buffer may move when it grows. For the same
// reason the text must not be a view into keyText_ itself.
qsizetype WaypointStore::appendKeyText(QStringView text, int slot)
{
    const qsizetype start = qsizetype(keyText_.size());
    char16_t header[kKeyHeaderUnits];
    writeKeyHeader(header, quint32(text.size()), quint32(slot));
    keyText_.insert(keyText_.end(), std::begin(header), std::end(header));
    keyText_.insert(keyText_.end(), text.utf16(), text.utf16() + text.size());
    return start;
}

void WaypointStore::markKeyDead(qsizetype keyStart)
{
    char16_t* key = keyText_.data() + keyStart;
    // The length stays in the header, because squeezeKeyText needs it to step over the dead text
    // to the next key.
    writeKeyHeader(key, headerLength(key), kDeadKey);
    ++deadKeys_;
}

QStringView WaypointStore::keyTextAt(const KeyTexts& keyText, qsizetype keyStart)
{
    const char16_t* key = keyText.data() + keyStart;
    return QStringView(key + kKeyHeaderUnits, qsizetype(headerLength(key)));
}

// Walks from the key's home bucket to the key itself or to the first free bucket, which is where a
// new key belongs. The table size is a power of two, so the mask picks the home: with 64 buckets,
// hash 130 starts at bucket 2. The table must hold at least one free bucket, or a search for an
// absent name would not end.
WaypointStore::Probe WaypointStore::probe(const Key& key) const
{
    const qsizetype mask = qsizetype(buckets_.size()) - 1;
    for (qsizetype i = key.hash & mask;; i = (i + 1) & mask) {
        const Bucket& bucket = buckets_[i];
        if (bucket.slot == kFreeBucket)
            return {i, false};
        // Comparing the stored hashes first spares most reads of the key texts.
        if (bucket.hash == key.hash && keyTextAt(keyText_, bucket.keyStart) == key.view())
            return {i, true};
    }
}

std::optional<int> WaypointStore::slotOf(const QString& name) const
{
    // An empty store may have no buckets at all, and probe cannot run on an empty table.
    if (liveCount_ == 0)
        return std::nullopt;
    const Probe found = probe(makeKey(name));
    if (!found.found)
        return std::nullopt;
    return buckets_[found.bucket].slot;
}

// Finds a live slot's bucket by slot number, without comparing texts. The slot's keyHash must
// still be the one its bucket was placed with, or the walk starts in the wrong place.
qsizetype WaypointStore::bucketOfSlot(int slot) const
{
    const qsizetype mask = qsizetype(buckets_.size()) - 1;
    qsizetype i = slots_[slot].keyHash & mask;
    while (buckets_[i].slot != slot)
        i = (i + 1) & mask;
    return i;
}

void WaypointStore::growBucketsFor(int keyCount)
{
    // At least twice as many buckets as keys, rounded up to a power of two: 32 keys get 64
    // buckets, 33 keys get 128. Short probe runs and the masks depend on it.
    const qsizetype wanted = std::max(kSmallestBucketCount, qsizetype(std::bit_ceil(2 * size_t(keyCount))));
    buckets_.assign(size_t(wanted), Bucket{});
    // Homes change with the table size, so the live slots are placed afresh from their stored
    // hashes; no name is folded or hashed again.
    for (int slot = 0; slot < int(slots_.size()); ++slot) {
        if (slots_[slot].record)
            placeInBuckets(Bucket{slots_[slot].keyHash, slot, slots_[slot].keyStart});
    }
}

// Compares no keys, so the caller must know that this one is not in the table yet.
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
        // Distances are taken modulo the table size, so runs that wrap around the end work too.
        // With the hole at 5, an entry at 6 whose home is 6 stays, while one whose home is 5 moves
        // into the hole, as a probe for it would otherwise stop there.
        const bool homeAfterHole = ((i - home) & mask) < ((i - hole) & mask);
        if (!homeAfterHole) {
            buckets_[hole] = buckets_[i];
            hole = i;
        }
    }
    buckets_[hole] = Bucket{};
}

void WaypointStore::rekey(int slot, const Key& key)
{
    Slot& target = slots_[slot];
    // The old bucket goes first, while the slot still has the hash that leads to it.
    eraseBucket(bucketOfSlot(slot));
    markKeyDead(target.keyStart);
    target.keyStart = appendKeyText(key.view(), slot);
    target.keyHash = key.hash;
    placeInBuckets(Bucket{key.hash, slot, target.keyStart});
}

// Empties a live slot but leaves it in place, so the slots after it keep their numbers until the
// store is compacted.
void WaypointStore::dropSlot(int slot)
{
    eraseBucket(bucketOfSlot(slot));
    markKeyDead(slots_[slot].keyStart);
    slots_[slot].record.reset();
    fenwickAdd(slot, -1);
    --liveCount_;
    changes_.add();
    // Comes last, as compaction expects the slot, the tree, the buckets and the live count to
    // agree.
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

std::optional<int> WaypointStore::positionOf(const QString& name, int likelyPosition) const
{
    // Checks the exact name at the guessed position, which saves folding and hashing. A name in
    // another case misses here and is still found by the full lookup.
    if (likelyPosition >= 1 && likelyPosition <= liveCount_ && at(likelyPosition).Name == name)
        return likelyPosition;
    return positionOf(name);
}

const WaypointRecord* WaypointStore::find(const QString& name) const
{
    const std::optional<int> slot = slotOf(name);
    return slot ? slots_[*slot].record.get() : nullptr;
}

// The position is not checked: it must lie between 1 and the number of live records.
const WaypointRecord& WaypointStore::at(int position) const
{
    return *slots_[slotOfPosition(position)].record;
}

WaypointStore::Result WaypointStore::append(WaypointRecord record)
{
    auto stored = std::make_unique<WaypointRecord>(std::move(record));
    return append(stored);
}

WaypointStore::PreparedKey WaypointStore::prepareKey(QStringView name) const
{
    Key key = makeKey(name);
    // Starts fetching the key's home bucket, so that the probe in a later append finds it in the
    // cache. With no buckets yet there is nothing to fetch.
    if (!buckets_.empty())
        prefetchForReading(&buckets_[key.hash & (buckets_.size() - 1)]);
    return key;
}

// When the name is taken, `stored` still holds the record, so the caller can rename it and try
// again.
WaypointStore::Result WaypointStore::append(std::unique_ptr<WaypointRecord>& stored)
{
    return append(stored, makeKey(stored->Name));
}

// The key must have been made from the record's present name; a key prepared before a rename is
// out of date.
WaypointStore::Result WaypointStore::append(std::unique_ptr<WaypointRecord>& stored, const Key& key)
{
    Q_ASSERT(key.view() == makeKey(stored->Name).view());
    // Must come before the probe: resizing the table afterwards would make the bucket it found
    // meaningless.
    reserveBucketFor(liveCount_ + 1);
    // One probe both tells a taken name and finds the bucket for a free one.
    const Probe found = probe(key);
    if (found.found)
        return Result::DuplicateKey;
    const int slot = int(slots_.size());
    const qsizetype keyStart = appendKeyText(key.view(), slot);
    buckets_[found.bucket] = Bucket{key.hash, slot, keyStart};
    pushSlot(Slot{keyStart, key.hash, std::move(stored)});
    changes_.add();
    return Result::Done;
}

// Moves the other store's records to the end of this one and leaves the other empty. The two
// stores must have no key in common.
void WaypointStore::appendAll(WaypointStore&& other)
{
    if (isEmpty()) {
        *this = std::move(other);
        other.clear();
        return;
    }
    reserve(liveCount_ + other.liveCount_);
    for (Slot& slot : other.slots_) {
        if (!slot.record)
            continue;
        Key key;
        const QStringView text = keyTextAt(other.keyText_, slot.keyStart);
        key.text.append(text.utf16(), text.size());
        // Key text and hash are reused as they are, so no name is folded or hashed a second time.
        key.hash = slot.keyHash;
        [[maybe_unused]] const Result added = append(slot.record, key);
        Q_ASSERT(added == Result::Done);
    }
    other.clear();
}

WaypointStore::Result WaypointStore::insertBefore(int position, WaypointRecord record)
{
    // One past the last position is allowed and appends, which also covers position 1 in an empty
    // store.
    if (position < 1 || position > liveCount_)
        return position == liveCount_ + 1 ? append(std::move(record)) : Result::NoSuchRecord;
    const Key key = makeKey(record.Name);
    // Checked before anything is touched, so a refused record leaves the store unchanged.
    if (probe(key).found)
        return Result::DuplicateKey;
    // Inserting in the middle is rare (commits replace in place), so a full rebuild is fine here:
    // it renumbers the slots and writes every key text again with its new slot.
    const int slot = slotOfPosition(position);
    slots_.insert(slots_.begin() + slot, Slot{appendKeyText(key.view(), slot), key.hash,
                                              std::make_unique<WaypointRecord>(std::move(record))});
    rebuild();
    changes_.add();
    return Result::Done;
}

WaypointStore::Result WaypointStore::insertAfter(int position, WaypointRecord record)
{
    if (position < 1 || position > liveCount_)
        return Result::NoSuchRecord;
    if (position == liveCount_)
        return append(std::move(record));
    return insertBefore(position + 1, std::move(record));
}

WaypointStore::Result WaypointStore::replaceAt(int position, WaypointRecord record)
{
    if (position < 1 || position > liveCount_)
        return Result::NoSuchRecord;
    const int slot = slotOfPosition(position);
    WaypointRecord& stored = *slots_[slot].record;
    // An unchanged name, by far the most common case, keeps its key without folding it again.
    if (record.Name != stored.Name) {
        const Key key = makeKey(record.Name);
        // A change of case only, such as "Camp" to "CAMP", folds to the same key, so the key stays
        // and the name is not taken for a duplicate of itself.
        if (key.view() != keyTextAt(keyText_, slots_[slot].keyStart)) {
            if (probe(key).found)
                return Result::DuplicateKey;
            rekey(slot, key);
        }
    }
    // Committing a waypoint nobody edited changes nothing.
    if (!(stored == record))
        changes_.add();
    // Overwrites the record where it is, so a pointer that find gave earlier now shows the new
    // contents.
    stored = std::move(record);
    // A rename leaves a dead key text behind although no slot was emptied, so renames alone can
    // make compaction due.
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
    // Clearing counts as a change like any other, so changes_ is added to rather than reset.
    changes_.add();
}

// `count` is the total number of records to make room for, not the number to be added.
void WaypointStore::reserve(int count)
{
    // Names are mostly short: a longer one only makes the key texts grow once more.
    constexpr std::size_t kTypicalNameUnits = 24;
    keyText_.reserve(size_t(count) * (kKeyHeaderUnits + kTypicalNameUnits));
    slots_.reserve(size_t(count));
    // One more than the slots, as Fenwick nodes are numbered from 1 and node 0 stays unused.
    fenwick_.reserve(size_t(count) + 1);
    reserveBucketFor(count);
}

int WaypointStore::slotOfPosition(int position) const
{
    // Without holes, positions and slots differ by one and the tree is not needed.
    if (liveCount_ == int(slots_.size()))
        return position - 1;
    // Descend the Fenwick tree to the slot holding the position-th record.
    int slot = 0;
    int remaining = position;
    int step = 1;
    // Finds the largest power of two that is still a node number.
    while (step * 2 <= int(fenwick_.size()) - 1)
        step *= 2;
    // Skips whole ranges that hold fewer records than are still wanted. With slots 0 to 3 and slot
    // 1 empty, nodes 1 to 4 hold 1, 1, 1 and 3. For position 2, node 4 is too much, node 2 is
    // skipped leaving 1 wanted, and node 3 is not skipped, so the answer is slot 2.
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
    // The slot must be live, since the prefix counts the slot itself: with slot 1 of four empty,
    // slot 3 is at position 3.
    return fenwickPrefix(slot + 1);
}

void WaypointStore::fenwickAdd(int slot, int delta)
{
    // Climbs through the nodes that cover the slot: with four slots, slot 0 touches nodes 1, 2 and
    // 4.
    for (int i = slot + 1; i < int(fenwick_.size()); i += lowBit(i))
        fenwick_[i] += delta;
}

int WaypointStore::fenwickPrefix(int slotCount) const
{
    int sum = 0;
    // Adds up disjoint ranges from the right: the first three slots are node 3 plus node 2.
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
    // With slots 0 and 2 live and slot 1 empty, adding slot 3 makes node 4 hold 1 + 2 - 0 = 3.
    fenwick_.push_back(noHoles ? lowBit(i) : 1 + fenwickPrefix(i - 1) - fenwickPrefix(i - lowBit(i)));
}

void WaypointStore::fenwickOverFullSlots()
{
    // With every slot live, node i covers exactly lowBit(i) records.
    fenwick_.resize(slots_.size() + 1);
    fenwick_[0] = 0;
    for (int i = 1; i < int(fenwick_.size()); ++i)
        fenwick_[i] = lowBit(i);
}

void WaypointStore::pushSlot(Slot slot)
{
    slots_.push_back(std::move(slot));
    // Has to run between the other two steps: it expects the new slot in slots_ but not yet in
    // liveCount_.
    fenwickPushBack();
    ++liveCount_;
}

void WaypointStore::rebuild()
{
    std::vector<Slot> entries = std::move(slots_);
    // The old texts move to a buffer of their own, because clear empties keyText_ and the loop
    // then writes to it while reading them.
    const KeyTexts oldKeyText = std::move(keyText_);
    clear();
    slots_.reserve(entries.size());
    for (Slot& entry : entries) {
        if (!entry.record)
            continue;
        entry.keyStart = appendKeyText(keyTextAt(oldKeyText, entry.keyStart), int(slots_.size()));
        pushSlot(std::move(entry));
    }
    // pushSlot fills no buckets, so the table that clear emptied is set up here, once the final
    // slot numbers are known.
    reserveBucketFor(liveCount_);
}

void WaypointStore::compactIfSparse()
{
    // With 100 live records, compaction waits for the 101st dead key, and with 10 for the 65th.
    // Its cost is thus spread over many removals and renames.
    if (deadKeys_ <= 64 || deadKeys_ <= liveCount_)
        return;
    // The order matters: the first step fills movedSlot_, the second uses it to set each slot's
    // new keyStart, and the third reads both.
    closeSlotHoles();
    squeezeKeyText();
    repointBuckets();
    deadKeys_ = 0;
}

void WaypointStore::closeSlotHoles()
{
    // Maps old slot numbers to new ones: with slot 1 of four empty it becomes 0, -1, 1, 2.
    movedSlot_.assign(slots_.size(), -1);
    int kept = 0;
    for (int slot = 0; slot < int(slots_.size()); ++slot) {
        if (!slots_[slot].record)
            continue;
        if (kept != slot)
            slots_[kept] = std::move(slots_[slot]);
        movedSlot_[slot] = kept++;
    }
    slots_.resize(size_t(kept));
    fenwickOverFullSlots();
}

void WaypointStore::squeezeKeyText()
{
    char16_t* const text = keyText_.data();
    const qsizetype end = qsizetype(keyText_.size());
    qsizetype kept = 0;
    for (qsizetype key = 0; key < end;) {
        // The header is read in full before anything is written, as the moved text may overwrite
        // it.
        const quint32 length = headerLength(text + key);
        const quint32 owner = headerSlot(text + key);
        const qsizetype next = key + kKeyHeaderUnits + length;
        if (owner != kDeadKey) {
            // Moving down, never past the text still to be read.
            const int slot = movedSlot_[owner];
            std::copy(text + key + kKeyHeaderUnits, text + next, text + kept + kKeyHeaderUnits);
            writeKeyHeader(text + kept, length, quint32(slot));
            slots_[slot].keyStart = kept;
            kept += kKeyHeaderUnits + length;
        }
        key = next;
    }
    keyText_.resize(size_t(kept));
}

void WaypointStore::repointBuckets()
{
    // Buckets stay where they are, because their places depend only on the hashes, which
    // compaction leaves alone. Removed records gave up their buckets in dropSlot, so the slots
    // looked up here are live ones.
    for (Bucket& bucket : buckets_) {
        if (bucket.slot == kFreeBucket)
            continue;
        bucket.slot = movedSlot_[bucket.slot];
        bucket.keyStart = slots_[bucket.slot].keyStart;
    }
}

} // namespace wq
