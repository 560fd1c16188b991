/*
 * Runs one set of cases against four waypoint readers, listed in kReaders with what differs
 * between them: the extension, the function, a builder for the test file and the messages
 * expected. A case passes a list of names to read() or merge(), which has the builder turn it into
 * bytes, writes them to a file, and calls the reader on the shared app. The checks then look at
 * the store, the document state, the view and the messages. Merge cases need openDocument first,
 * so that there is something to merge into.
 */
#include "context/Product.h"
#include "formats/csv/CsvReader.h"
#include "formats/gpi/GpiFormat.h"
#include "formats/gpi/GpiReader.h"
#include "formats/gpi/GpiTestFiles.h"
#include "formats/gpx/GpxReader.h"
#include "formats/kml/KmlReader.h"
#include "support/OpenDocument.h"
#include "support/ReaderTest.h"

#include <gtest/gtest.h>

namespace wq {
namespace {

// What the readers do alike, whatever the format: each gets the same cases. Every point lies at
// longitude 1 and latitude 2, except one named "Far", at longitude 200.
struct Reader {
    const char* name;
    const char* extension;
    bool (*read)(AppContext&);
    QByteArray (*file)(const QStringList& names);
    Message overflow;
    // Whether an open past the limit keeps the waypoints that fit for the file command to let go,
    // or lets go of them itself.
    bool openKeepsWhatFits;
    // What the point out of range says; empty where the format cannot hold one.
    QString outOfRange;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the reader's name for a
// failed case, where it would otherwise dump the struct's bytes.
void PrintTo(const Reader& reader, std::ostream* out)
{
    *out << reader.name;
}

QByteArray longitudeOf(const QString& name)
{
    return name == "Far" ? "200" : "1";
}

QByteArray gpxFile(const QStringList& names)
{
    QByteArray body;
    for (const QString& name : names)
        body += "<wpt lat=\"2\" lon=\"" + longitudeOf(name) + "\"><name>" + name.toUtf8() + "</name></wpt>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Wayquill Editor\" version=\"1.1\">\n"
           + body + "</gpx>\n";
}

QByteArray csvFile(const QStringList& names)
{
    QByteArray rows;
    for (const QString& name : names)
        rows += longitudeOf(name) + ",2," + name.toUtf8() + "\r\n";
    return rows;
}

QByteArray kmlFile(const QStringList& names)
{
    QByteArray placemarks;
    for (const QString& name : names)
        placemarks += "<Placemark><name>" + name.toUtf8() + "</name><Point><coordinates>" + longitudeOf(name)
                      + ",2</coordinates></Point></Placemark>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
           + placemarks + "</Document></kml>\n";
}

// Takes no account of longitudeOf: a point named "Far" would get longitude 1 here like the others.
// That goes with the empty outOfRange of this reader, on which the out-of-range case skips.
QByteArray gpiFile(const QStringList& names)
{
    namespace g = test::gpi;
    QByteArray points;
    for (const QString& name : names)
        points += g::record(2, g::waypointMain(gpi::semicirclesOf(2), gpi::semicirclesOf(1), g::english(name.toUtf8())), {});
    return g::fileWith(points);
}

Message critical(const QString& text)
{
    return Message{kProductCaption, MessageIcon::Critical, MessageButtons::Ok, text};
}

// Stays above kReaders, which copies it: objects in one source file are initialized in the order
// of their definitions.
const Message kOverflow{kProductCaption, MessageIcon::Information, MessageButtons::Ok,
                        "OVERFLOW - there is currently a limit of 32767 Waypoints .. email " + kProductContactAddress};

const Reader kReaders[] = {
    {"Gpx", ".gpx", &OpenGPX, &gpxFile, kOverflow, true, "Encountered <Wpt Lon=\"200\"/>"},
    {"Csv", ".csv", &OpenCSV, &csvFile, critical("Overflow\r\nExamine this input file manually for errors..."),
     false, "Encountered Longitude=200"},
    {"Kml", ".kml", &OpenKML, &kmlFile, kOverflow, true, "Encountered <Wpt Lon=\"200\"/>"},
    {"Gpi", ".gpi", &OpenGPI, &gpiFile, kOverflow, true, ""},
};

// Counts from 1, so the last name carries the count: numbered("P", 3) gives P1, P2, P3.
QStringList numbered(const QString& prefix, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i);
    return names;
}

class EveryReaderTest : public test::ReaderTest, public testing::WithParamInterface<Reader> {
protected:
    // The reader functions take no path, so FileName has to be set before the call.
    bool read(const QStringList& names)
    {
        app.document.FileName = write(QStringLiteral("points") + GetParam().extension, GetParam().file(names));
        return GetParam().read(app);
    }

    // Merging goes back to false whether or not the reader succeeds, so a later read() in the same
    // case is a plain open.
    bool merge(const QStringList& names)
    {
        app.document.Merging = true;
        const bool merged = read(names);
        app.document.Merging = false;
        return merged;
    }
};

INSTANTIATE_TEST_SUITE_P(Readers, EveryReaderTest, testing::ValuesIn(kReaders),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

TEST_P(EveryReaderTest, ProgressIsShownForEveryWaypointAndEventsRunEveryTenth)
{
    // Of 25 waypoints, the 10th and the 20th run the events, hence two pumps against 25 progress
    // texts.
    ASSERT_TRUE(read(numbered("P", 25)));
    EXPECT_EQ(view.progress.size(), 25);
    EXPECT_EQ(view.progress.back(), "Total Waypoints: 25");
    EXPECT_EQ(ui.eventPumps, 2);
}

TEST_P(EveryReaderTest, AnOpenStopsAtTheLimitOf32767)
{
    // One waypoint more than the limit. The last tenth waypoint within it is number 32760, which
    // makes 3276 pumps.
    EXPECT_FALSE(read(numbered("W", 32768)));
    EXPECT_EQ(ui.messages, std::vector{GetParam().overflow});
    EXPECT_EQ(ui.eventPumps, 3276);
    EXPECT_FALSE(app.document.Loaded);
    if (!GetParam().openKeepsWhatFits) {
        expectNoDocument();
        return;
    }
    EXPECT_EQ(app.store.count(), 32767);
    EXPECT_EQ(app.document.WaypointCount, 32767);
    EXPECT_EQ(names().last(), "W32767");
}

TEST_P(EveryReaderTest, AMergeCountsTheWaypointsAlreadyInTheDocument)
{
    // The limit holds for the sum: 32765 old waypoints leave room for two, so A and B go in and C
    // overflows. Unlike an open, a merge keeps what fit for each reader, whatever
    // openKeepsWhatFits says.
    test::openDocument(app, numbered("Old", 32765));
    EXPECT_FALSE(merge({"A", "B", "C"}));
    EXPECT_EQ(ui.messages, std::vector{GetParam().overflow});
    EXPECT_EQ(app.store.count(), 32767);
    EXPECT_EQ(app.document.WaypointCount, 32767);
    EXPECT_EQ(names().last(), "B");
    EXPECT_EQ(view.treeNames.size(), 32767);
    EXPECT_EQ(view.treeNames.back(), "B");
    EXPECT_EQ(view.progress.last(), "Total Waypoints: 32767");
    EXPECT_TRUE(app.document.Loaded);
}

TEST_P(EveryReaderTest, ADuplicateNameWithoutAutoRenameEndsTheOpen)
{
    test::openDocument(app, {"Old"});
    // ReadOnly and the Merge control start out switched on, so that the case begins with traces of
    // the old document for the failed open to remove.
    app.document.ReadOnly = true;
    view.enabled[Control::Merge] = true;
    app.settings.AutoRename = false;
    // The two names differ in case alone and still count as duplicates.
    EXPECT_FALSE(read({"Cafe", "cafe", "Later"}));
    EXPECT_EQ(ui.messages, std::vector{critical("Duplicate Waypoint name\r\n"
                                                "Try re-running with the 'Auto-rename duplicates' option set")});
    expectNoDocument();
    EXPECT_FALSE(view.enabled.value(Control::Merge));
}

TEST_P(EveryReaderTest, AFailedMergeKeepsTheDocumentAndWhatWasReadBeforeTheFailure)
{
    if (GetParam().outOfRange.isEmpty())
        GTEST_SKIP() << "the format holds no point off the globe; a file it cannot read is refused whole";
    test::openDocument(app, {"Home"});
    app.document.ReadOnly = true;
    // "A" comes before the bad point and stays, while "C" comes after it and is not reached: one
    // old waypoint and one new make two.
    EXPECT_FALSE(merge({"A", "Far", "C"}));
    EXPECT_EQ(ui.messages, std::vector{critical(GetParam().outOfRange)});
    EXPECT_EQ(names(), (QStringList{"Home", "A"}));
    EXPECT_EQ(view.treeNames, names());
    EXPECT_EQ(app.document.WaypointCount, 2);
    EXPECT_TRUE(app.document.Loaded);
    EXPECT_TRUE(app.document.ReadOnly);
}

} // namespace
} // namespace wq
