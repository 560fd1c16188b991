#include "formats/kml/KmlReader.h"
#include "formats/kml/KmlWriter.h"
#include "support/AppFixture.h"
#include "support/Waypoints.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

// The lines of a placemark's address element as the reader keeps them: one text with "<br>"
// after each line.
QStringList addressLines(const QString& address)
{
    QStringList lines;
    for (const QString& line : address.split(QStringLiteral("<br>"))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

} // namespace

TEST(KmlExportRoundTrip, ReaderGetsBackNamesCoordinatesAndAddressLines)
{
    test::TestApp<> exported;
    WaypointRecord fish = test::waypoint("Fish & Chips", "51.507200", "-0.127600", "12.50");
    fish.StreetAddress1 = "1 High Street";
    fish.City = QStringLiteral("K\u00F6ln");
    fish.PostalCode = "SW1A 1AA";
    fish.Phone = "020 7946 0000";
    fish.Email = "fish@example.org";
    fish.Description = "Cod & chips ]]> peas";
    fish.Link = "/srv/Photos/fish.jpg";
    const WaypointRecord plain =
        test::waypoint(QStringLiteral("Caf\u00E9 <Nord>"), "-33.856800", "151.215300");
    WaypointRecord skipped = plain;
    skipped.Name = "Not selected";
    skipped.Selected = false;
    for (const WaypointRecord& r : {fish, skipped, plain})
        exported.app.store.append(r);
    exported.app.document.Loaded = true;
    exported.app.document.SelectedCount = 2;

    QTemporaryDir folder;
    for (const bool decorated : {false, true}) {
        SCOPED_TRACE(decorated ? "decorated" : "plain");
        const QString path = folder.filePath(decorated ? "view.kml" : "export.kml");
        ASSERT_TRUE(WriteKML(exported.app, path, decorated));

        test::TestApp<> read;
        read.app.document.FileName = path;
        ASSERT_TRUE(OpenKML(read.app)) << read.ui.messageTexts().join('\n').toStdString();
        ASSERT_EQ(read.app.store.count(), 2);
        const WaypointRecord first = read.app.store.at(1);
        const WaypointRecord second = read.app.store.at(2);

        EXPECT_EQ(first.Name, fish.Name);
        EXPECT_EQ(second.Name, plain.Name);
        for (const auto& [got, want] : {std::pair{first, fish}, std::pair{second, plain}}) {
            EXPECT_EQ(got.Latitude.toString(), want.Latitude.toString());
            EXPECT_EQ(got.Longitude.toString(), want.Longitude.toString());
            EXPECT_EQ(got.Elevation.toString(), want.Elevation.toString());
        }
        QStringList expectedLines = {"1 High Street", QStringLiteral("K\u00F6ln"), "SW1A 1AA",
                                     "Phone: 020 7946 0000", "Email: fish@example.org"};
        if (decorated) {
            expectedLines.insert(0, "<font color=RED size=+2><u>Address</u>:-</font>");
            expectedLines.insert(4, "<font color=RED size=+2><u>Telephone details</u>:-</font>");
        }
        EXPECT_EQ(addressLines(first.StreetAddress1), expectedLines);
        EXPECT_EQ(second.StreetAddress1, "");
        const QString caption = "<font color=RED size=+2><u>Description</u>:-</font><br>\n";
        EXPECT_EQ(first.Description, (decorated ? caption : QString()) + fish.Description);
    }
}

} // namespace wq
