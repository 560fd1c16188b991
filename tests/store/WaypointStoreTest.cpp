/*
 * Checks a store that keeps waypoints in order, counts positions from 1 and finds records by a
 * case-folded form of their name. Small fixed cases cover adding, replacing, removing and prepared
 * keys, and a random run compares the store with a plain list after each step. The last tests move
 * whole stores into others and follow the revision number. Throughout, a refused operation must
 * leave records, positions and revision as they were, and a refused record handed over by pointer
 * must stay with its caller.
 */
#include "store/WaypointStore.h"
#include "support/Waypoints.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace wq {

namespace {

using test::namesIn;

WaypointRecord named(const QString& name)
{
    return test::waypoint(name);
}

} // namespace

TEST(WaypointStore, KeysIgnoreLetterCaseWithFullFolding)
{
    WaypointStore store;
    ASSERT_EQ(store.append(named("Café")), WaypointStore::Result::Done);
    ASSERT_EQ(store.append(named("Straße")), WaypointStore::Result::Done);
    ASSERT_EQ(store.append(named("Home")), WaypointStore::Result::Done);

    EXPECT_EQ(store.append(named("CAFÉ")), WaypointStore::Result::DuplicateKey);
    // Folding turns ß into "ss", so both spellings share the key "strasse" although their lengths
    // differ.
    EXPECT_EQ(store.append(named("STRASSE")), WaypointStore::Result::DuplicateKey);
    EXPECT_EQ(store.append(named("home")), WaypointStore::Result::DuplicateKey);
    EXPECT_EQ(store.count(), 3) << "a refused add changes nothing";
    EXPECT_EQ(namesIn(store), QStringList({"Café", "Straße", "Home"}));

    // This form of append takes the pointer by reference and empties it on success alone, so the
    // caller can still use the record after a refusal.
    auto refused = std::make_unique<WaypointRecord>(named("HOME"));
    EXPECT_EQ(store.append(refused), WaypointStore::Result::DuplicateKey);
    ASSERT_NE(refused, nullptr) << "a refused record stays with the caller";
    EXPECT_EQ(refused->Name, "HOME");
    auto taken = std::make_unique<WaypointRecord>(named("Away"));
    EXPECT_EQ(store.append(taken), WaypointStore::Result::Done);
    EXPECT_EQ(taken, nullptr);
    // The refused adds took up no position, so "Away" comes right after the three records held.
    EXPECT_EQ(store.at(4).Name, "Away");
    EXPECT_EQ(store.positionOf("HOME"), 3);
    EXPECT_EQ(store.positionOf("Nowhere"), std::nullopt);
    EXPECT_EQ(store.removeKey("Nowhere"), WaypointStore::Result::NoSuchRecord);
}

TEST(WaypointStore, KeysFoldEveryCharacterWhereverItStands)
{
    // Plain ASCII is lowered eight characters at a time and the rest one by one, so the other
    // characters stand in each part, and the ASCII neighbours of A and Z must stay as they are.
    const QStringList names = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ @[`{ abcxyz 0189",
        "ŁAZIENKI PARK",
        "МОСКВА ЦЕНТР 7",
        "Łódź Główna",
        "Station Łódź",
        "Zentrale München Hbf",
        "Hauptbahnhof Größe 7",
        "ΑΘΗΝΑ ΚΕΝΤΡΟ 12345",
        "Fuel Station 1234@50",
        "",
    };
    // Upper-casing before folding gives the reference value: "Hauptbahnhof Größe 7" must end up as
    // "hauptbahnhof grösse 7", one character longer than the name.
    for (const QString& name : names)
        EXPECT_EQ(WaypointStore::keyOf(name), name.toUpper().toCaseFolded()) << name.toStdString();
}

TEST(WaypointStore, AppendsUnderAKeyPreparedAhead)
{
    WaypointStore store;
    // Prepared while the index is still empty, and kept across the index growing.
    const WaypointStore::PreparedKey first = store.prepareKey(u"Straße");
    store.reserve(5000);
    auto record = std::make_unique<WaypointRecord>(named("Straße"));
    EXPECT_EQ(store.append(record, first), WaypointStore::Result::Done);
    EXPECT_EQ(record, nullptr) << "taken by the store";
    // Enough records to go through several sizes of the index, with each key prepared against the
    // state the store has at that moment.
    for (int i = 0; i < 3000; ++i) {
        const QString name = QStringLiteral("W%1").arg(i);
        const WaypointStore::PreparedKey key = store.prepareKey(name);
        auto next = std::make_unique<WaypointRecord>(named(name));
        ASSERT_EQ(store.append(next, key), WaypointStore::Result::Done);
    }
    store.reserve(10); // less than it holds: changes nothing

    auto taken = std::make_unique<WaypointRecord>(named("STRASSE"));
    EXPECT_EQ(store.append(taken, store.prepareKey(u"STRASSE")), WaypointStore::Result::DuplicateKey);
    EXPECT_NE(taken, nullptr) << "a refused record stays with the caller";
    auto unkeyed = std::make_unique<WaypointRecord>(named("strasse"));
    EXPECT_EQ(store.append(unkeyed), WaypointStore::Result::DuplicateKey);
    EXPECT_NE(unkeyed, nullptr) << "so does one appended without a prepared key";
    EXPECT_EQ(store.count(), 3001);
    // "Straße" holds position 1 and W0 position 2, so Wn stands at n + 2: W1499 at 1501 and W2999
    // at 3001.
    EXPECT_EQ(store.positionOf("strasse"), 1);
    EXPECT_EQ(store.positionOf("w2999"), 3001);
    EXPECT_EQ(store.at(1501).Name, "W1499");
}

TEST(WaypointStore, InsertReplaceAndRemoveKeepOrder)
{
    WaypointStore store;
    for (const char* n : {"A", "B", "C"})
        store.append(named(n));

    // Z goes in front of A, which makes A the second record, so Y placed after position 2 lands
    // between A and B.
    EXPECT_EQ(store.insertBefore(1, named("Z")), WaypointStore::Result::Done);
    EXPECT_EQ(store.insertAfter(2, named("Y")), WaypointStore::Result::Done);
    EXPECT_EQ(namesIn(store), QStringList({"Z", "A", "Y", "B", "C"}));
    EXPECT_EQ(store.insertBefore(1, named("b")), WaypointStore::Result::DuplicateKey);

    EXPECT_EQ(store.replaceAt(3, named("X")), WaypointStore::Result::Done);
    EXPECT_EQ(store.replaceAt(3, named("c")), WaypointStore::Result::DuplicateKey)
        << "the new name belongs to another record";
    // The key found for "x" belongs to the very record being replaced, so this is no clash, and
    // the new spelling is stored.
    EXPECT_EQ(store.replaceAt(3, named("x")), WaypointStore::Result::Done) << "its own name in another case";
    // The replacement must also drop the old key, or the name Y would still be found and could not
    // be used again.
    EXPECT_FALSE(store.contains("Y"));
    EXPECT_EQ(store.at(3).Name, "x");

    // Takes out Z, so x moves from position 3 to 2; removing C by key then shortens the list at
    // its end.
    EXPECT_EQ(store.removeAt(1), WaypointStore::Result::Done);
    EXPECT_EQ(store.removeKey("c"), WaypointStore::Result::Done);
    EXPECT_EQ(namesIn(store), QStringList({"A", "x", "B"}));
    EXPECT_EQ(store.positionOf("B"), 3);
    EXPECT_EQ(store.at(2).Name, "x");
}

// Renames alone leave no holes, only old key texts: squeezing those out must keep every name
// findable at its position, whatever its letter case.
TEST(WaypointStore, RenamesAloneKeepEveryNameFindable)
{
    WaypointStore store;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(store.append(named(QStringLiteral("W%1").arg(i))), WaypointStore::Result::Done);
    for (int round = 1; round <= 3; ++round) {
        for (int position = 1; position <= 100; ++position) {
            const QString name = QStringLiteral("Round %1 Straße %2").arg(round).arg(position);
            ASSERT_EQ(store.replaceAt(position, named(name)), WaypointStore::Result::Done);
        }
    }
    // The names are looked up in capitals with SS for ß, so a match depends on the folded key and
    // not on the stored spelling.
    for (int position = 1; position <= 100; ++position) {
        EXPECT_EQ(store.positionOf(QStringLiteral("ROUND 3 STRASSE %1").arg(position)), position);
        EXPECT_FALSE(store.contains(QStringLiteral("Round 2 Straße %1").arg(position)));
    }
    // The name from round 1 was freed by the later renames and can be added again, while the one
    // from round 3 is still held.
    EXPECT_EQ(store.append(named(QStringLiteral("round 1 straße 5"))), WaypointStore::Result::Done);
    EXPECT_EQ(store.append(named(QStringLiteral("ROUND 3 straße 5"))), WaypointStore::Result::DuplicateKey);
}

// Random operations against a plain list: positions and lookups must agree after every step,
// through the holes deletes leave, the key texts renames leave behind, and the compactions that
// squeeze both out. An insert in the middle renumbers every slot at once, so the mix without
// inserts is the one that reaches the compactions of deletes and renames alone.
class WaypointStoreRandom : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(InsertsOrNot, WaypointStoreRandom, testing::Bool());

TEST_P(WaypointStoreRandom, AgreesWithAPlainListUnderRandomOperations)
{
    const bool withInserts = GetParam();
    WaypointStore store;
    QStringList model;
    QStringList gone;
    // The fixed seed makes each run take the same steps, so a failure can be repeated.
    std::mt19937 random(7);
    int next = 0;
    // The serial number goes up with each call, so a fresh name cannot clash with an earlier one.
    // Serials 0, 7, 14 and so on get a name with ß, whose key is longer than the name.
    const auto freshName = [&next] {
        const int serial = next++;
        return (serial % 7 == 0 ? QStringLiteral("Straße %1") : QStringLiteral("W%1")).arg(serial);
    };
    // Positions count from 1 while the list counts from 0, hence the "- 1" at each use of model.
    // The list must not be empty here, as the remainder would divide by zero.
    const auto anyPosition = [&] { return 1 + int(random() % model.size()); };
    for (int step = 0; step < 8000; ++step) {
        const int choice = int(random() % 12);
        // An empty list leads here whatever the choice, which keeps anyPosition valid in the other
        // branches. Without inserts, choice 10 becomes one more append.
        if (choice < 5 || model.isEmpty() || (choice == 10 && !withInserts)) {
            const QString name = freshName();
            ASSERT_EQ(store.append(named(name)), WaypointStore::Result::Done);
            model << name;
        } else if (choice < 8) {
            const int position = anyPosition();
            ASSERT_EQ(store.removeAt(position), WaypointStore::Result::Done);
            // Removed names are kept for the lookups below, which must fail, and for being
            // inserted again later.
            gone << model.takeAt(position - 1);
        } else if (choice < 10) {
            const int position = anyPosition();
            // Half of the replacements use a fresh name and the others the record's own name in
            // capitals, which must be accepted: "Straße 7" becomes "STRASSE 7" under the same key.
            const QString name = random() % 2 ? freshName() : model[position - 1].toUpper();
            ASSERT_EQ(store.replaceAt(position, named(name)), WaypointStore::Result::Done);
            model[position - 1] = name;
        } else if (choice < 11) {
            const int position = anyPosition();
            // takeLast also removes the name from gone, since it is about to be held again and
            // would otherwise be expected to be absent.
            const QString name = !gone.isEmpty() && random() % 2 ? gone.takeLast() : freshName();
            ASSERT_EQ(store.insertBefore(position, named(name)), WaypointStore::Result::Done);
            model.insert(position - 1, name);
        } else {
            const int position = anyPosition();
            const QString other = model[int(random() % model.size())];
            // Names in the list are unique, so equal texts mean the same record. Its own name in
            // lower case is accepted, while the name of another record is refused and leaves the
            // list as it is.
            ASSERT_EQ(store.replaceAt(position, named(other.toLower())),
                      other == model[position - 1] ? WaypointStore::Result::Done
                                                    : WaypointStore::Result::DuplicateKey);
            if (other == model[position - 1])
                model[position - 1] = other.toLower();
        }
        ASSERT_EQ(store.count(), model.size());
        if (!model.isEmpty()) {
            const int probe = anyPosition();
            ASSERT_EQ(store.at(probe).Name, model[probe - 1]);
            // The lower-case lookup checks the key index, while the line before checks the order
            // of the records; the two could disagree after a faulty renumbering.
            ASSERT_EQ(store.positionOf(model[probe - 1].toLower()), probe);
        }
        if (!gone.isEmpty() && !model.contains(gone.last(), Qt::CaseInsensitive)) {
            ASSERT_FALSE(store.contains(gone.last()));
        }
    }
    EXPECT_EQ(namesIn(store), model);
    // Clearing must forget the keys along with the records, or the append of W1 below could be
    // refused.
    store.clear();
    EXPECT_TRUE(store.isEmpty());
    EXPECT_FALSE(store.contains(QStringLiteral("W1")));
    EXPECT_EQ(store.append(named(QStringLiteral("W1"))), WaypointStore::Result::Done);
}

TEST(WaypointStore, AppendAllMovesAStagedStoreBehindTheRecordsHeld)
{
    const auto staged = [](const QStringList& names) {
        WaypointStore store;
        for (const QString& name : names)
            store.append(named(name));
        // names must hold at least one entry, as its first one is added just to be removed again.
        store.removeKey(names.front()); // a hole, as a reader's store never has one, and a dead key
        return store;
    };
    WaypointStore empty;
    WaypointStore first = staged({"Gone", "Café", "Straße"});
    // The target holds nothing here, whereas the second case below adds behind a record. In both,
    // the source must be empty afterwards.
    empty.appendAll(std::move(first));
    EXPECT_EQ(namesIn(empty), QStringList({"Café", "Straße"}));
    EXPECT_TRUE(first.isEmpty());

    WaypointStore store;
    store.append(named("Home"));
    WaypointStore second = staged({"Gone", "Work", "Ärger", "Park"});
    store.appendAll(std::move(second));

    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(namesIn(store), QStringList({"Home", "Work", "Ärger", "Park"}));
    // Ärger was second in the staged store once "Gone" was removed, and becomes third behind
    // "Home".
    EXPECT_EQ(store.positionOf("ÄRGER"), 3) << "the moved records are keyed in their new store";
    EXPECT_FALSE(store.contains("Gone"));
    EXPECT_EQ(store.append(named("work")), WaypointStore::Result::DuplicateKey);
    EXPECT_EQ(store.removeKey("Work"), WaypointStore::Result::Done);
    EXPECT_EQ(namesIn(store), QStringList({"Home", "Ärger", "Park"}));
}

// Views redraw the store when its revision moved: every change moves it, refused ones and
// unchanged records put back do not, and it never comes back to a value it had, also when
// another store is moved in.
TEST(WaypointStore, EveryChangeMovesTheRevisionOnward)
{
    WaypointStore store;
    quint64 seen = store.revision();
    // Tells whether the revision rose since the last call and then remembers it, so each step
    // needs a call of its own; skipping one would credit its change to the next step.
    const auto moved = [&store, &seen] {
        const bool onward = store.revision() > seen;
        seen = store.revision();
        return onward;
    };
    store.append(named("A"));
    EXPECT_TRUE(moved());
    store.append(named("B"));
    EXPECT_TRUE(moved());
    EXPECT_EQ(store.append(named("a")), WaypointStore::Result::DuplicateKey);
    EXPECT_FALSE(moved());
    store.replaceAt(1, named("A"));
    EXPECT_FALSE(moved()) << "the same record again";
    // The name and thus the key stay the same, so the changed City alone must count as a change.
    WaypointRecord edited = named("A");
    edited.City = "Dover";
    store.replaceAt(1, edited);
    EXPECT_TRUE(moved());
    store.insertBefore(1, named("C"));
    EXPECT_TRUE(moved());
    store.removeKey("B");
    EXPECT_TRUE(moved());
    EXPECT_EQ(store.removeAt(9), WaypointStore::Result::NoSuchRecord);
    EXPECT_FALSE(moved());
    store.clear();
    EXPECT_TRUE(moved());

    WaypointStore staged;
    staged.append(named("D"));
    // The staged store saw a single append and the target many changes, yet the revision after the
    // move must be higher than the last one seen here.
    store = std::move(staged);
    EXPECT_TRUE(moved());
    store.appendAll(WaypointStore());
    EXPECT_FALSE(moved()) << "nothing was added";
}

} // namespace wq
