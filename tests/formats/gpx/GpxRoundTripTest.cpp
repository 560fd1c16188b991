#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"

#include "support/AppFixture.h"
#include "support/SchemaCheck.h"
#include "support/Waypoints.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

WaypointRecord named(const QString& name)
{
    return test::waypoint(name, "51.280000", "-1.080000");
}

// Waypoints as the editor holds them, covering what the device steps move, pad and fill.
std::vector<WaypointRecord> enteredWaypoints()
{
    WaypointRecord full =
        test::waypoint(QString::fromUtf8("Zürich Café"), "47.376900", "8.541700", "408.00");
    full.Description = "Fondue & <raclette> \"daily\"";
    full.Symbol = "Restaurant";
    full.StreetAddress1 = "Bahnhofstrasse 1";
    full.StreetAddress2 = "2. Stock";
    full.City = QString::fromUtf8("Zürich");
    full.State = "ZH";
    full.Country = "Schweiz";
    full.PostalCode = "8001";
    full.Phone = "+41 44 000 00 00";
    full.Phone2 = "+41 79 000 00 00";
    full.Fax = "+41 44 000 00 01";
    full.Email = "info@example.ch";
    full.Proximity = "250.0";
    full.Speed = "50";
    full.Link = QString::fromUtf8("/srv/My Pictures/zürich.jpg");

    WaypointRecord described = named("Viewpoint");
    described.Description = "Lovely view";
    WaypointRecord mailOnly = named("Mailbox");
    mailOnly.Email = "someone@example.org";
    WaypointRecord numeric = named("#123");
    numeric.Speed = "30";
    WaypointRecord busStop = named("Bus stop");
    busStop.Speed = "120";
    busStop.Elevation = "-3.50";

    std::vector<WaypointRecord> records = {full, described, mailOnly, numeric, busStop,
                                           named("Statio.")};
    // Every length the devices pad, and the ones around them.
    for (int length = 1; length <= 32; ++length)
        records.push_back(named(QString(length, u'x')));
    return records;
}

// The fields a waypoint carries through a file; the tree colour is the reader's own.
QStringList fieldsOf(const WaypointRecord& r, bool withName)
{
    QStringList fields = {variantText(r.Latitude), variantText(r.Longitude),
                          variantText(r.Elevation), r.Description, r.Symbol, r.StreetAddress1,
                          r.StreetAddress2, r.City, r.State, r.Country, r.PostalCode, r.Phone,
                          r.Phone2, r.Fax, r.Email, variantText(r.Proximity), variantText(r.Speed),
                          r.Link};
    if (withName)
        fields.prepend(r.Name);
    return fields;
}

// Padding adds a final "." or takes one away; the reader leaves it as it finds it.
bool sameNameButPadding(const QString& read, const QString& entered)
{
    return read == entered || read == entered + u'.' || read + u'.' == entered;
}

class GpxRoundTripTest : public test::AppTest<HeadlessDocumentView> {};

TEST_F(GpxRoundTripTest, EveryDeviceReadsBackWhatWasEntered)
{
    QTemporaryDir folder;
    app.placeholderImagePath = "/var/tmp/wayquill/PlaceHolder.jpg";
    app.settings.ForceSymbolToInformation = false;
    const std::vector<WaypointRecord> entered = enteredWaypoints();

    QStringList files;
    for (const qint16 device : {0, 1, -1, 2, -2, 5, -5, 6, -6}) {
        for (int options = 0; options < 8; ++options) {
            const bool pad = options & 1;
            SCOPED_TRACE(QStringLiteral("device %1, options %2").arg(device).arg(options).toStdString());
            app.settings.TargetDevice = device;
            app.settings.PadWayPointNames = pad;
            app.settings.DescriptionOnPage2 = options & 2;
            app.settings.DuplicateDescription = options & 4;
            app.document = DocumentState{};
            app.document.FileName = folder.filePath(QStringLiteral("d%1-o%2.gpx").arg(device).arg(options));
            app.store.clear();
            for (const WaypointRecord& r : entered)
                ASSERT_EQ(app.store.append(r), WaypointStore::Result::Done);

            ASSERT_TRUE(WriteGPX(app));
            ASSERT_TRUE(OpenGPX(app));
            files << app.document.FileName;
            // A comment beside the description is another program's way, which the reader marks.
            if (!app.settings.DuplicateDescription) {
                EXPECT_FALSE(app.document.Changed) << "read back as written";
            }

            ASSERT_EQ(app.store.count(), int(entered.size()));
            for (int i = 0; i < int(entered.size()); ++i) {
                const WaypointRecord read = app.store.at(i + 1);
                EXPECT_EQ(fieldsOf(read, !pad), fieldsOf(entered[i], !pad));
                EXPECT_TRUE(sameNameButPadding(read.Name, entered[i].Name))
                    << read.Name.toStdString() << " read for " << entered[i].Name.toStdString();
            }
        }
    }
    EXPECT_EQ(test::schemaComplaints(test::kGpxSchema, files), QString());
}

} // namespace
} // namespace wq
