/*
 * Checks GPX output against the schema, once for files written here and once for the stored golden
 * files. The first test saves the same awkward waypoints under each listed device and all
 * combinations of four settings, collecting the file names as it goes. Both tests then pass their
 * whole list to one schema check, which has to return an empty text.
 */
#include "formats/gpx/GpxWriter.h"

#include "support/AppFixture.h"
#include "support/SchemaCheck.h"
#include "support/Waypoints.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Every field empty but the coordinates, and every field set with the characters XML and the
// code page make awkward.
std::vector<WaypointRecord> awkwardWaypoints()
{
    WaypointRecord empty = test::waypoint("E");
    empty.Elevation = "";
    empty.Symbol = "";
    empty.Proximity = "";
    empty.Speed = "";

    // U+0001 is not allowed in XML 1.0 at all, even as a reference. The longitude stays just under
    // 180, a value the GPX schema excludes.
    WaypointRecord full =
        test::waypoint(QString::fromUtf8("#A&B <C> \"D\" 'E' Zürich – Łódź ") + QChar(0x01),
                       "-89.999999", "179.999999", "-12.50");
    // The first two units are a surrogate pair for one character, U+1F600; U+FFFF is another code
    // XML forbids.
    full.Description = QString::fromUtf8("<b>Bold</b> & \"quoted\" ‘text’ € ") + QChar(0xD83D)
        + QChar(0xDE00) + QChar(0xFFFF);
    full.Symbol = "Bar & Grill";
    full.StreetAddress1 = "1 <High> Street";
    full.StreetAddress2 = "Flat \"2\"";
    full.City = QString::fromUtf8("Köln");
    full.State = "N&W";
    full.Country = "Deutschland";
    full.PostalCode = "50667";
    full.Phone = "+49 221 0000";
    full.Phone2 = "0221 1111";
    full.Fax = "0221 2222";
    full.Email = "a&b@example.org";
    full.Proximity = "1500.0";
    full.Speed = "50";
    full.Link = "/srv/My \"Pictures\"/a&b <1>.jpg";

    WaypointRecord described = test::waypoint("Described only", "10.000000", "-179.000000");
    described.Description = "No address here";

    WaypointRecord web = test::waypoint("Web");
    web.Description = "Linked";
    web.Link = "https://example.org/a b?a=1&b=\"2\"";
    return {empty, full, described, web};
}

class GpxWriterSchemaTest : public test::AppTest<HeadlessDocumentView> {};

TEST_F(GpxWriterSchemaTest, EveryDeviceAndSettingWritesAValidFile)
{
    QTemporaryDir folder;
    app.placeholderImagePath = "/var/tmp/wayquill/PlaceHolder.jpg";
    for (const WaypointRecord& r : awkwardWaypoints())
        ASSERT_EQ(app.store.append(r), WaypointStore::Result::Done);

    QStringList files;
    for (const qint16 device : {0, 1, -1, 2, -2, 5, -5, 6, -6}) {
        // Each bit of options drives one setting: 5, binary 0101, turns on name padding and the
        // duplicate description only. Nine devices times 16 combinations give 144 files.
        for (int options = 0; options < 16; ++options) {
            app.settings.TargetDevice = device;
            app.settings.PadWayPointNames = options & 1;
            app.settings.DescriptionOnPage2 = options & 2;
            app.settings.DuplicateDescription = options & 4;
            app.settings.WriteSimpleLinks = options & 8;
            // Device and options make the name unique, as in d-5-o3.gpx, so no write replaces an
            // earlier file before the schema check reads it.
            app.document.FileName = folder.filePath(QStringLiteral("d%1-o%2.gpx").arg(device).arg(options));
            ASSERT_TRUE(WriteGPX(app));
            files << app.document.FileName;
        }
    }
    // Comparing with an empty text, rather than testing a flag, makes a failure print the
    // complaints themselves.
    EXPECT_EQ(test::schemaComplaints(test::kGpxSchema, files), QString());
}

TEST_F(GpxWriterSchemaTest, GoldenFilesAreValid)
{
    const QDir golden(QStringLiteral(WAYQUILL_TEST_DATA "/formats/gpx/golden"));
    QStringList files;
    for (const QString& name : golden.entryList({"*.gpx"}, QDir::Files))
        files << golden.filePath(name);
    // Without this an empty or misplaced golden folder would leave nothing to check, and the test
    // could pass for no reason.
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(test::schemaComplaints(test::kGpxSchema, files), QString());
}

} // namespace
} // namespace wq
