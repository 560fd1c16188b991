/*
 * Helpers for the steps around a read: put bytes into the fixture's folder, then look at the
 * store, or check that store and document are both back to empty.
 */
#include "support/ReaderTest.h"

#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"

namespace wq::test {

QString ReaderTest::write(const QString& name, const QByteArray& bytes)
{
    return writeFile(dir.filePath(name), bytes);
}

WaypointRecord ReaderTest::at(int position) const
{
    return app.store.at(position);
}

QStringList ReaderTest::names() const
{
    return namesIn(app.store);
}

void ReaderTest::expectNoDocument() const
{
    // EXPECT rather than ASSERT, so one run reports every piece of state left over.
    EXPECT_EQ(app.store.count(), 0);
    EXPECT_EQ(app.document.WaypointCount, 0);
    EXPECT_EQ(app.document.CurrentIndex, 0);
    EXPECT_EQ(app.document.SelectedCount, 0);
    EXPECT_FALSE(app.document.Loaded);
    EXPECT_EQ(app.document.FileName, "");
    EXPECT_FALSE(app.document.ReadOnly);
}

} // namespace wq::test
