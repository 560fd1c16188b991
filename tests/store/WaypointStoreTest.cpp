#include "store/WaypointStore.h"

#include <gtest/gtest.h>

#include <random>

namespace wq {

namespace {

StoredWaypoint named(const QString& name)
{
    WaypointRecord r;
    r.Name = name;
    return RecordToStored(r);
}

QStringList namesInOrder(const WaypointStore& store)
{
    QStringList names;
    store.forEach([&names](const StoredWaypoint& w) { names << w[Cell::Name].toString(); });
    return names;
}

} // namespace

TEST(WaypointStore, KeysIgnoreLetterCaseWithFullFolding)
{
    WaypointStore store;
    ASSERT_EQ(store.append(named("Café")), WaypointStore::Result::Done);
    ASSERT_EQ(store.append(named("Straße")), WaypointStore::Result::Done);
    ASSERT_EQ(store.append(named("Home")), WaypointStore::Result::Done);

    EXPECT_EQ(store.append(named("CAFÉ")), WaypointStore::Result::DuplicateKey);
    EXPECT_EQ(store.append(named("STRASSE")), WaypointStore::Result::DuplicateKey);
    EXPECT_EQ(store.append(named("home")), WaypointStore::Result::DuplicateKey);
    EXPECT_EQ(store.count(), 3) << "a refused add changes nothing";
    EXPECT_EQ(namesInOrder(store), QStringList({"Café", "Straße", "Home"}));
    EXPECT_EQ(store.positionOf("HOME"), 3);
    EXPECT_EQ(store.positionOf("Nowhere"), std::nullopt);
    EXPECT_EQ(store.removeKey("Nowhere"), WaypointStore::Result::NoSuchRecord);
}

TEST(WaypointStore, InsertReplaceAndRemoveKeepOrder)
{
    WaypointStore store;
    for (const char* n : {"A", "B", "C"})
        store.append(named(n));

    EXPECT_EQ(store.insertBefore(1, named("Z")), WaypointStore::Result::Done);
    EXPECT_EQ(store.insertAfter(2, named("Y")), WaypointStore::Result::Done);
    EXPECT_EQ(namesInOrder(store), QStringList({"Z", "A", "Y", "B", "C"}));
    EXPECT_EQ(store.insertBefore(1, named("b")), WaypointStore::Result::DuplicateKey);

    EXPECT_EQ(store.replaceAt(3, named("X")), WaypointStore::Result::Done);
    EXPECT_EQ(store.replaceAt(3, named("c")), WaypointStore::Result::DuplicateKey)
        << "the new name belongs to another record";
    EXPECT_EQ(store.replaceAt(3, named("x")), WaypointStore::Result::Done) << "its own name in another case";
    EXPECT_FALSE(store.contains("Y"));
    EXPECT_EQ(store.at(3)[Cell::Name].toString(), "x");

    EXPECT_EQ(store.removeAt(1), WaypointStore::Result::Done);
    EXPECT_EQ(store.removeKey("c"), WaypointStore::Result::Done);
    EXPECT_EQ(namesInOrder(store), QStringList({"A", "x", "B"}));
    EXPECT_EQ(store.positionOf("B"), 3);
    EXPECT_EQ(store.at(2)[Cell::Name].toString(), "x");
}

// Random operations against a plain list: positions and lookups must agree after every step,
// through the holes deletes leave and the compaction that squeezes them out.
TEST(WaypointStore, AgreesWithAPlainListUnderRandomOperations)
{
    WaypointStore store;
    QStringList model;
    std::mt19937 random(7);
    int next = 0;
    for (int step = 0; step < 5000; ++step) {
        const int choice = int(random() % 10);
        if (choice < 5 || model.isEmpty()) {
            const QString name = QStringLiteral("W%1").arg(next++);
            store.append(named(name));
            model << name;
        } else if (choice < 9) {
            const int position = 1 + int(random() % model.size());
            store.removeAt(position);
            model.removeAt(position - 1);
        } else {
            const int position = 1 + int(random() % model.size());
            const QString name = QStringLiteral("W%1").arg(next++);
            store.replaceAt(position, named(name));
            model[position - 1] = name;
        }
        ASSERT_EQ(store.count(), model.size());
        if (!model.isEmpty()) {
            const int probe = 1 + int(random() % model.size());
            ASSERT_EQ(store.at(probe)[Cell::Name].toString(), model[probe - 1]);
            ASSERT_EQ(store.positionOf(model[probe - 1]), probe);
        }
    }
    EXPECT_EQ(namesInOrder(store), model);
    store.clear();
    EXPECT_TRUE(store.isEmpty());
}

} // namespace wq
