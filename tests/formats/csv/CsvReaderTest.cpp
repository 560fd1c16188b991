/*
 * Runs OpenCSV on small files and checks the stored waypoints, the messages shown and the state of
 * the document. A row gives longitude, latitude, name and an optional comment, in that order. The
 * fixture writes the bytes to a file, sets up app.document and calls the reader; the results are
 * then read through names, at and ui.messages. A later open replaces the waypoints of an earlier
 * one. A failed open leaves no document, while a failed merge keeps the one that was open.
 */
#include "formats/csv/CsvReader.h"
#include "support/OpenDocument.h"
#include "support/ReaderTest.h"
#include "support/Utf16.h"

#include <gtest/gtest.h>

namespace wq {

namespace {

const QString kExamine = QStringLiteral("\r\nExamine this input file manually for errors...");

class CsvReaderTest : public test::ReaderTest {
protected:
    // Opens the text as the file command does: the file named, the document read-only.
    bool open(const QByteArray& bytes, const QString& name = QStringLiteral("poi.csv"))
    {
        app.document.FileName = write(name, bytes);
        app.document.ReadOnly = true;
        return OpenCSV(app);
    }

    // Merging is set for this one call and cleared again, so that a later open in the same test
    // would not count as a merge.
    bool merge(const QByteArray& bytes)
    {
        app.document.Merging = true;
        app.document.FileName = write(QStringLiteral("merged.csv"), bytes);
        const bool read = OpenCSV(app);
        app.document.Merging = false;
        return read;
    }

    Message critical(const QString& text) const
    {
        return Message{kProductCaption, MessageIcon::Critical, MessageButtons::Ok, text};
    }
};

} // namespace

TEST_F(CsvReaderTest, ReadsEachRowIntoARedWaypoint)
{
    // The file has decimal points; the symbol set here applies to the stored text, where -0.1276
    // becomes "-0,127600" with six decimals.
    app.decimalSymbol = u',';
    ASSERT_TRUE(open("-0.1276,51.5072,London, Big city \r\n2.35,48.8566,Paris\r\n"));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(names(), QStringList({"London", "Paris"}));
    WaypointRecord expected = blankWaypoint(u',');
    expected.Name = QStringLiteral("London");
    expected.Longitude = QStringLiteral("-0,127600");
    expected.Latitude = QStringLiteral("51,507200");
    expected.StreetAddress1 = QStringLiteral("Big city"); // the comment moves to the address
    EXPECT_EQ(at(1), expected);
    // Cell by cell too, so that a cell of the wrong kind (a number, or none, for a text) shows.
    EXPECT_TRUE(SameStored(app.store.at(1), expected));
    // The numbers the file lacks are in the locale's form, as the editor would leave them.
    EXPECT_EQ(variantText(at(1).Elevation), "0,00");
    EXPECT_EQ(variantText(at(1).Proximity), "0,0");
    EXPECT_EQ(at(2).NodeColour, kColourRed);

    const DocumentState& doc = app.document;
    EXPECT_TRUE(doc.Loaded);
    EXPECT_TRUE(doc.Changed);
    EXPECT_TRUE(doc.ReadOnly);
    EXPECT_EQ(doc.WaypointCount, 2);
    EXPECT_EQ(doc.CurrentIndex, 1);
    EXPECT_EQ(view.progress.back(), "Total Waypoints: 2");
    EXPECT_TRUE(view.enabled.value(Control::Merge));
    // A control that was not set would read as false above and as true here, so both checks fail
    // unless the reader set the control itself.
    EXPECT_FALSE(view.enabled.value(Control::EditorFrame, true));
}

TEST_F(CsvReaderTest, CommentStaysTheDescriptionWhenNotMovedToTheAddress)
{
    app.settings.MoveCSVDescriptionToAddress = false;
    ASSERT_TRUE(open("1,2,A,\"Open daily, 9-5\",ignored\n3,4,B\n"));
    EXPECT_EQ(at(1).Description, "Open daily, 9-5");
    EXPECT_EQ(at(1).StreetAddress1, "");
    EXPECT_EQ(at(2).Description, "");
}

// The read goes on past these rows and still succeeds. An out-of-range coordinate is forgiven in
// the first row, which may be a header; in a later row it stops the read, as the next test shows.
TEST_F(CsvReaderTest, UnusableRowsAreSkippedSilently)
{
    struct Case {
        const char* label;
        QByteArray text;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"header row", "Longitude,Latitude,Name,Comment\n1,2,A\n", {"A"}},
        {"first row out of range", "200,10,X\n1,2,A\n", {"A"}},
        {"first row latitude out of range", "10,95,X\n1,2,A\n", {"A"}},
        {"empty longitude", "1,2,A\n,2,B\n", {"A"}},
        {"empty latitude", "1,2,A\n1,,B\n", {"A"}},
        {"empty name", "1,2,A\n1,2,\n", {"A"}},
        {"quoted empty name", "1,2,A\n1,2,\"\"\n", {"A"}},
        {"row too short", "1,2,A\n1,2\n", {"A"}},
        {"blank line", "1,2,A\n\n3,4,B\n", {"A", "B"}},
        {"word in a number column", "1,2,A\nabc,2,B\n1,12abc,C\n", {"A"}},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        EXPECT_TRUE(open(c.text)) << c.label;
        EXPECT_EQ(names(), c.names) << c.label;
        EXPECT_TRUE(ui.messages.empty()) << c.label;
    }
}

// A longitude must lie strictly between -180 and 180, while latitudes of exactly -90 and 90 are
// accepted. The check is made on the value rounded to six decimals, so 179.9999996 becomes
// 180.000000 and is refused. The message quotes the field as written, without the spaces around
// it.
TEST_F(CsvReaderTest, CoordinatesOutOfRangeStopTheRead)
{
    struct Case {
        QByteArray row;
        QString message; // empty: accepted
    };
    const std::vector<Case> cases = {
        {"-180,10,A", "Encountered Longitude=-180"},
        {"180,10,A", "Encountered Longitude=180"},
        {"180.000000,10,A", "Encountered Longitude=180.000000"},
        {"179.9999996,10,A", "Encountered Longitude=179.9999996"}, // held as 180.000000
        {"-179.999999,10,A", ""},
        {"179.999999,90,B", ""},
        {"10,-90,C", ""},
        {"10,-90.000001,C", "Encountered Latitude=-90.000001"},
        {"10,90.5,C", "Encountered Latitude=90.5"},
        {" 1e999 ,10,D", "Encountered Longitude=1e999"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        // The good first row is needed, because an out-of-range first row would be skipped instead
        // of stopping the read.
        const bool read = open("1,2,First\n" + c.row + "\n");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(read) << c.row.constData();
            EXPECT_EQ(app.store.count(), 2) << c.row.constData();
            continue;
        }
        EXPECT_FALSE(read) << c.row.constData();
        ASSERT_EQ(ui.messages.size(), 1u) << c.row.constData();
        EXPECT_EQ(ui.messages[0], critical(c.message));
        expectNoDocument();
    }
}

TEST_F(CsvReaderTest, FifthRowOutOfRangeDropsTheRowsBeforeIt)
{
    view.treeNames = QStringList({"stale"});
    EXPECT_FALSE(open("1,1,A\n2,2,B\n3,3,C\n4,4,D\n200,10,X\n5,5,E\n"));
    EXPECT_EQ(ui.messages, std::vector<Message>({critical("Encountered Longitude=200")}));
    expectNoDocument();
    EXPECT_TRUE(view.treeNames.isEmpty()); // the tree is rebuilt, empty
}

// The field is trimmed, then split at the "@" if a number follows: " Cafe @30" gives "Cafe " with
// its inner space kept. The speed is rounded to a whole number, with 2.5 going up to 3. A name
// that is itself a number gets a "#" in front, and that is judged after the split, as "12.5@30"
// shows.
TEST_F(CsvReaderTest, NameSpeedAndNumericNames)
{
    struct Case {
        QByteArray field;
        QString name;
        QString speed;
    };
    const std::vector<Case> cases = {
        {"Speed Camera@50", "Speed Camera", "50"},
        {"Camera@45.6", "Camera", "46"},
        {"Camera@ 2.5 ", "Camera", "3"},
        {"LAN@Work GmbH", "LAN@Work GmbH", "0"},
        {"Mail@", "Mail@", "0"},
        {" Cafe @30", "Cafe ", "30"},
        {"12345", "#12345", "0"},
        {"-4", "#-4", "0"},
        {"12.5@30", "#12.5", "30"},
        {"A1", "A1", "0"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open("1,2," + c.field + "\n")) << c.field.constData();
        EXPECT_EQ(at(1).Name, c.name) << c.field.constData();
        EXPECT_EQ(at(1).Speed, c.speed) << c.field.constData();
    }
}

TEST_F(CsvReaderTest, EachRowKeepsItsOwnSpeed)
{
    // A text after the "@" that follows a speed read just before is a number only if it is one.
    ASSERT_TRUE(open("1,2,A@50\n1,2,B@50\n1,2,C@45.6\n1,2,D@50\n1,2,E\n1,2,F@ 50\n1,2,G@\n"
                     "1,2,H@50x\n"));
    QStringList speeds;
    for (int position = 1; position <= 8; ++position)
        speeds << variantText(at(position).Speed);
    // An "@" with nothing or with "50x" after it gives speed 0 and stays in the name; a space
    // before the digits does no harm.
    EXPECT_EQ(speeds, QStringList({"50", "50", "46", "50", "0", "50", "0", "0"}));
    EXPECT_EQ(at(7).Name, "G@");
    EXPECT_EQ(at(8).Name, "H@50x");
}

// An empty name field is skipped silently, but one that becomes empty later, by trimming or by
// cutting off "@50", stops the read. The first message adds the error number and the path; the
// second repeats the description alone. The coordinates appear in their stored form, 52.1 as
// 52.100000.
TEST_F(CsvReaderTest, RowWithoutANameIsReportedTwice)
{
    const QString path = dir.filePath("poi.csv");
    const QString description = QStringLiteral(
        "Found a entry in CSV without required info (name, lat or lon)\r\n\r\n"
        "Name=\"\"\r\nLatitude=\"52.100000\"\r\nLongitude=\"1.500000\"");
    for (const QByteArray& blankName : {QByteArray("  "), QByteArray("@50")}) {
        ui.messages.clear();
        EXPECT_FALSE(open("1,2,A\n1.5,52.1," + blankName + "\n"));
        EXPECT_EQ(ui.messages,
                  std::vector<Message>(
                      {critical("Error: 3 occurred, accessing " + path + "\r\n" + description),
                       critical(description)}));
        expectNoDocument();
    }
}

TEST_F(CsvReaderTest, PhoneNumbersAreFoundInComments)
{
    app.settings.AutoPhoneNumberRecognition = true;
    // The comments hold a number after other text, a number alone, and no number. A comment that
    // is nothing but the number moves to Phone entirely, leaving address and description empty.
    ASSERT_TRUE(open("1.5,52.1,Shop,Tel 01234 567890\n1.5,52.1,Shop2,01234 567890\n"
                     "1.5,52.1,Shop3,No number\n"));
    EXPECT_EQ(at(1).Phone, "01234567890");
    EXPECT_EQ(at(1).StreetAddress1, "Tel 01234 567890");
    EXPECT_EQ(at(1).Description, "");
    EXPECT_EQ(at(2).Phone, "01234567890");
    EXPECT_EQ(at(2).StreetAddress1, "");
    EXPECT_EQ(at(2).Description, "");
    EXPECT_EQ(at(3).Phone, "");

    app.settings.MoveCSVDescriptionToAddress = false;
    app.settings.MinPhoneLen = 6;
    app.settings.CustomPhoneSearch = QStringLiteral("ruf");
    // "ruf" matches "Ruf" whatever the case, and the six digits of 123 456 just reach the minimum
    // length. That number is taken and the later one after "Tel:" is not.
    ASSERT_TRUE(open("1,2,Shop,Ruf 123 456 and Tel: 0123456789\n"));
    EXPECT_EQ(at(1).Phone, "123456");
    EXPECT_EQ(at(1).Description, "Ruf 123 456 and Tel: 0123456789");
}

TEST_F(CsvReaderTest, DuplicatesAreRenamedWithACounterThatGoesOnAcrossFiles)
{
    app.settings.AutoRename = true;
    ASSERT_TRUE(open("1,2,Bank\n3,4,bank@30,Main St\n5,6,Cafe\n"));
    // Names are compared without regard to case, so "bank" clashes with "Bank" and gets the
    // counter's value 2.
    EXPECT_EQ(names(), QStringList({"Bank", "bank2", "Cafe"}));
    EXPECT_EQ(at(2).NodeColour, kColourGrey);
    EXPECT_FALSE(at(2).Selected);
    // The renamed waypoint keeps everything else its row gave it.
    EXPECT_EQ(at(2).Longitude, "3.000000");
    EXPECT_EQ(at(2).Latitude, "4.000000");
    EXPECT_EQ(at(2).Speed, "30");
    EXPECT_EQ(at(2).StreetAddress1, "Main St");

    app.settings.FlagDuplicates = false;
    ASSERT_TRUE(open("1,2,Bank3\n3,4,Bank\n5,6,Bank\n"));
    // The counter goes on at 3. "Bank" with 3 is "Bank3", which is taken, so 4 is added to that
    // result and gives "Bank34", leaving the counter at 5.
    EXPECT_EQ(names(), QStringList({"Bank3", "Bank", "Bank34"}));
    EXPECT_EQ(at(3).NodeColour, kColourRed);
    EXPECT_TRUE(at(3).Selected);
    EXPECT_EQ(app.renameCounters.csv, 5);
    EXPECT_EQ(app.renameCounters.gpx, 0);
}

TEST_F(CsvReaderTest, EveryEncodingReadsTheSameName)
{
    const QString name = QStringLiteral("Café €");
    const QString row = QStringLiteral("1,2,Café €\r\n");
    // The last file has no mark and is not valid UTF-8, since E9 is followed by a space, so it has
    // to be read as Windows-1252.
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"UTF-16 LE", test::utf16WithMark(row, QSysInfo::LittleEndian)},
        {"UTF-16 BE", test::utf16WithMark(row, QSysInfo::BigEndian)},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + row.toUtf8()},
        {"UTF-8", row.toUtf8()},
        {"Windows-1252", "1,2,Caf\xE9 \x80\r\n"},
    };
    for (const auto& [label, bytes] : files) {
        ASSERT_TRUE(open(bytes)) << label;
        EXPECT_EQ(names(), QStringList({name})) << label;
    }
}

// A short row among good ones is skipped, but here no row reaches three columns, so the read fails
// with the hint.
TEST_F(CsvReaderTest, FileWithTwoColumnsGetsTheFormatHint)
{
    const QString path = dir.filePath("poi.csv");
    EXPECT_FALSE(open("1.5,52.1\n2.5,53.1\n"));
    EXPECT_EQ(ui.messages,
              std::vector<Message>(
                  {critical("Error: 3265 occurred, accessing " + path
                            + "\r\nThe rows of this file have fewer than three columns.\r\n"
                              "(Check that this file can be loaded by POI Loader...\r\n"
                              "...its format is probably incorrect)"),
                   critical("ADO Error!" + kExamine)}));
    expectNoDocument();
}

TEST_F(CsvReaderTest, EmptyOrUnreadableFileIsReportedPlainly)
{
    const QString emptyPath = dir.filePath("empty.csv");
    // A file holding just a byte order mark counts as empty too.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\xFF\xFE")}) {
        ui.messages.clear();
        EXPECT_FALSE(open(bytes, QStringLiteral("empty.csv")));
        EXPECT_EQ(ui.messages,
                  std::vector<Message>({critical("The CSV file is empty:\r\n\"" + emptyPath
                                                 + "\"\r\nThere are no waypoints in it.")}));
        expectNoDocument();
    }

    ui.messages.clear();
    app.document.FileName = dir.path(); // a directory cannot be read as a file
    EXPECT_FALSE(OpenCSV(app));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Failed to read CSV file:\r\n\"" + dir.path()
                                               + "\"\r\n"));
    EXPECT_GT(ui.messages[0].text.size(), ("Failed to read CSV file:\r\n\"" + dir.path()
                                           + "\"\r\n").size());
    expectNoDocument();
}

TEST_F(CsvReaderTest, AnEmptyFileMergedKeepsTheDocument)
{
    test::openDocument(app, {"Home"});
    EXPECT_FALSE(merge(""));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(names(), QStringList({"Home"}));
    EXPECT_TRUE(app.document.Loaded);
    EXPECT_FALSE(app.document.FileName.isEmpty());
}

TEST_F(CsvReaderTest, MergeAppendsRedWaypointsAndRenamesClashes)
{
    test::openDocument(app, {"Home"});
    app.settings.AutoRename = true; // as the merge command sets it
    ASSERT_TRUE(merge("1,2,home\n3,4,Work\n"));
    EXPECT_EQ(names(), QStringList({"Home", "home2", "Work"}));
    EXPECT_EQ(at(3).NodeColour, kColourRed);
    EXPECT_EQ(app.document.WaypointCount, 3);
}

TEST_F(CsvReaderTest, BinaryAndMalformedFilesLeaveAConsistentDocument)
{
    QByteArray binary;
    for (int i = 0; i < 20000; ++i)
        binary += char((i * 7919 + i / 13) % 256);
    // The length 12 is passed because the literal would otherwise end at its first zero byte.
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"binary", binary},
        {"NUL bytes", QByteArray("1,2,A\0B\n\0\0\0\n", 12)},
        {"unbalanced quote", "1,2,A\n3,4,\"B\n5,6,C\n"},
    };
    for (const auto& [label, bytes] : files) {
        const bool read = open(bytes);
        // Either result is allowed for these files. What must hold is that the count matches the
        // store, and that a failed read leaves no document.
        EXPECT_EQ(app.document.WaypointCount, app.store.count()) << label;
        if (!read)
            expectNoDocument();
    }
    // The open quote runs to the end of the file, so the third row becomes part of the second
    // one's name.
    open("1,2,A\n3,4,\"B\n5,6,C\n");
    EXPECT_EQ(names(), QStringList({"A", "B\n5,6,C"}));
}

} // namespace wq
