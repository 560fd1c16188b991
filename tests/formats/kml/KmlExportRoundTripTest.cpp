/*
 * Writes waypoints with the KML writer, reads the file back with the KML reader into a second
 * application object and compares the records. Each test fills a store, sets the loaded flag and
 * the selected count itself, then repeats the same checks for the plain and the decorated layout.
 * The trip is not symmetrical: the writer gathers street, town, phone and e-mail into one address
 * element, and the reader returns all of it in StreetAddress1, so addresses are compared as lists
 * of lines. Captions of the decorated layout come back as text and are part of what is expected.
 */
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
        // Pieces of white space alone are dropped, since the written text closes with an extra
        // break on an indented line of its own; otherwise a list would end in an empty entry.
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

// Exports the selected waypoints in one mode and reads the file back into a document of its own.
WaypointStore exportedAndReadBack(AppContext& exported, const QTemporaryDir& folder, bool decorated)
{
    // Each mode has its own file name, so the second export does not have to replace the first.
    const QString path = folder.filePath(decorated ? "view.kml" : "export.kml");
    EXPECT_TRUE(WriteKML(exported, path, decorated));
    test::TestApp<> read;
    read.app.document.FileName = path;
    EXPECT_TRUE(OpenKML(read.app)) << read.ui.messageTexts().join('\n').toStdString();
    // The reading application ends with this function, so its store is moved out.
    return std::move(read.app.store);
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
    // Stands between the two selected records, so a writer that ignored the selection would give
    // back three records with this one at position 2.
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
        const WaypointStore read = exportedAndReadBack(exported.app, folder, decorated);
        // A wrong count must stop the test here, because positions 1 and 2 are read next.
        ASSERT_EQ(read.count(), 2);
        const WaypointRecord first = read.at(1);
        const WaypointRecord second = read.at(2);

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
            // The indexes count the captions already inserted: with the first at 0, street, city
            // and postcode take 1 to 3, so the telephone caption goes to 4.
            expectedLines.insert(0, "<font color=RED size=+2><u>Address</u>:-</font>");
            expectedLines.insert(4, "<font color=RED size=+2><u>Telephone details</u>:-</font>");
        }
        EXPECT_EQ(addressLines(first.StreetAddress1), expectedLines);
        // A waypoint without address parts gets no captions, even in the decorated layout.
        EXPECT_EQ(second.StreetAddress1, "");
        const QString caption = "<font color=RED size=+2><u>Description</u>:-</font><br>\n";
        EXPECT_EQ(first.Description, (decorated ? caption : QString()) + fish.Description);
    }
}

// Every script comes back through references, also where they meet the CDATA sections' ends.
TEST(KmlExportRoundTrip, ScriptsTheCodePageLacksComeBack)
{
    const QStringList texts = {
        QString::fromUtf16(u"\u0421\u0442\u0430\u043D\u0446\u0438\u044F \u041C\u043E\u0441\u043A\u0432\u0430"),
        QString::fromUtf16(u"\u0391\u03B8\u03AE\u03BD\u03B1 \u03A3\u03CD\u03BD\u03C4\u03B1\u03B3\u03BC\u03B1"),
        QString::fromUtf16(u"\u0141\u00F3d\u017A Za\u017C\u00F3\u0142\u0107"),
        QString::fromUtf16(u"\u6771\u4EAC\u99C5 \u516B\u91CD\u6D32\u53E3"),
        QString::fromUtf16(u"Bar \U0001F37A\U0001F600"),
    };
    test::TestApp<> exported;
    std::vector<WaypointRecord> written;
    for (const QString& text : texts) {
        WaypointRecord r = test::waypoint(text, "51.507200", "-0.127600");
        // The end mark of a CDATA section stands right between two runs of letters, and State and
        // Country carry parts of it, so closing a section for a reference and splitting the mark
        // have to work side by side.
        r.Description = text + QStringLiteral("]]>") + text + QStringLiteral("\r\n<b>") + text;
        r.StreetAddress1 = text + QStringLiteral(" 1");
        r.StreetAddress2 = text + QStringLiteral(" 2");
        r.City = text;
        r.State = QStringLiteral("]]") + text;
        r.Country = text + QStringLiteral(">");
        // Counts UTF-16 units; the emoji in the last text come after "Bar ", so no surrogate pair
        // is cut in two.
        r.PostalCode = text.left(2);
        r.Phone = text + QStringLiteral(" +7");
        r.Phone2 = text + QStringLiteral(" +8");
        r.Fax = text + QStringLiteral(" +9");
        r.Email = text + QStringLiteral("@example.org");
        exported.app.store.append(r);
        written.push_back(r);
    }
    exported.app.document.Loaded = true;
    exported.app.document.SelectedCount = qint16(written.size());

    QTemporaryDir folder;
    for (const bool decorated : {false, true}) {
        SCOPED_TRACE(decorated ? "decorated" : "plain");
        const WaypointStore read = exportedAndReadBack(exported.app, folder, decorated);
        ASSERT_EQ(read.count(), int(written.size()));
        for (int i = 0; i < int(written.size()); ++i) {
            const WaypointRecord got = read.at(i + 1);
            const WaypointRecord& want = written[std::size_t(i)];
            EXPECT_EQ(got.Name.toStdString(), want.Name.toStdString());
            // XML reads a line break as LF alone.
            EXPECT_TRUE(got.Description.endsWith(QString(want.Description).replace("\r\n", "\n")))
                << got.Description.toStdString();
            QStringList lines = {want.StreetAddress1, want.StreetAddress2, want.City, want.State,
                                 want.Country, want.PostalCode, "Phone: " + want.Phone,
                                 "Phone2: " + want.Phone2, "Fax: " + want.Fax, "Email: " + want.Email};
            if (decorated) {
                lines.insert(0, "<font color=RED size=+2><u>Address</u>:-</font>");
                // Six address lines follow the first caption at 1 to 6, which puts this one at 7.
                lines.insert(7, "<font color=RED size=+2><u>Telephone details</u>:-</font>");
            }
            EXPECT_EQ(addressLines(got.StreetAddress1).join('|').toStdString(),
                      lines.join('|').toStdString());
        }
    }
}

} // namespace wq
