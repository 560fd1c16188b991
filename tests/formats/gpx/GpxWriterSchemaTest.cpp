#include "formats/gpx/GpxWriter.h"

#include "support/ScriptedUserInterface.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

const QString kSchema = QStringLiteral(WAYQUILL_SCHEMA_DIR "/gpx11-with-garmin-v3.xsd");

// Runs the schema check on all files at once; gives xmllint's complaints, empty when all pass.
QString schemaComplaints(const QStringList& files)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  QStringList{"--nonet", "--noout", "--schema", kSchema} + files);
    if (!xmllint.waitForFinished(120000))
        return QStringLiteral("xmllint did not run: ") + xmllint.errorString();
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        return QString();
    return QString::fromLocal8Bit(xmllint.readAllStandardError());
}

// Every field empty but the coordinates, and every field set with the characters XML and the
// code page make awkward.
std::vector<WaypointRecord> awkwardWaypoints()
{
    WaypointRecord empty;
    empty.Name = "E";
    empty.Elevation = "";
    empty.Symbol = "";
    empty.Proximity = "";
    empty.Speed = "";

    WaypointRecord full;
    full.Name = QString::fromUtf8("#A&B <C> \"D\" 'E' Zürich – Łódź ") + QChar(0x01);
    full.Latitude = "-89.999999";
    full.Longitude = "179.999999";
    full.Elevation = "-12.50";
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

    WaypointRecord described;
    described.Name = "Described only";
    described.Latitude = "10.000000";
    described.Longitude = "-179.000000";
    described.Description = "No address here";

    WaypointRecord web;
    web.Name = "Web";
    web.Description = "Linked";
    web.Link = "https://example.org/?a=1&b=\"2\"";
    return {empty, full, described, web};
}

TEST(GpxWriterSchemaTest, EveryDeviceAndSettingWritesAValidFile)
{
    QTemporaryDir folder;
    test::ScriptedUserInterface ui;
    HeadlessDocumentView view;
    AppContext app{ui, view};
    app.placeholderImagePath = "/var/tmp/wayquill/PlaceHolder.jpg";
    for (const WaypointRecord& r : awkwardWaypoints())
        ASSERT_EQ(app.store.append(RecordToStored(r)), WaypointStore::Result::Done);

    QStringList files;
    for (const qint16 device : {0, 1, -1, 2, -2, 5, -5, 6, -6}) {
        for (int options = 0; options < 16; ++options) {
            app.settings.TargetDevice = device;
            app.settings.PadWayPointNames = options & 1;
            app.settings.DescriptionOnPage2 = options & 2;
            app.settings.DuplicateDescription = options & 4;
            app.settings.WriteSimpleLinks = options & 8;
            app.document.FileName = folder.filePath(QStringLiteral("d%1-o%2.gpx").arg(device).arg(options));
            ASSERT_TRUE(WriteGPX(app));
            files << app.document.FileName;
        }
    }
    EXPECT_EQ(schemaComplaints(files), QString());
}

TEST(GpxWriterSchemaTest, GoldenFilesAreValid)
{
    const QDir golden(QStringLiteral(WAYQUILL_TEST_DATA "/formats/gpx/golden"));
    QStringList files;
    for (const QString& name : golden.entryList({"*.gpx"}, QDir::Files))
        files << golden.filePath(name);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(schemaComplaints(files), QString());
}

} // namespace
} // namespace wq
