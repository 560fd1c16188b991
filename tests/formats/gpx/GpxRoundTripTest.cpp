#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"

#include "support/AppFixture.h"
#include "support/SchemaCheck.h"
#include "support/Waypoints.h"

#include "formats/csv/CsvRows.h"
#include "text/TextHelpers.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

WaypointRecord named(const QString& name)
{
    return test::waypoint(name, "51.280000", "-1.080000");
}

// Texts of scripts the code page lacks, and a link of every kind.
struct ScriptTexts {
    const char16_t* name;
    const char16_t* text;
    const char16_t* link;
};

const ScriptTexts kScripts[] = {
    {u"\u0421\u0442\u0430\u043D\u0446\u0438\u044F \u041C\u043E\u0441\u043A\u0432\u0430",
     u"\u0422\u0432\u0435\u0440\u0441\u043A\u0430\u044F \u0443\u043B\u0438\u0446\u0430",
     u"https://ru.example.org/\u041C\u043E\u0441\u043A\u0432\u0430?a=1&b=\"2\""},
    {u"\u0391\u03B8\u03AE\u03BD\u03B1 \u03A3\u03CD\u03BD\u03C4\u03B1\u03B3\u03BC\u03B1",
     u"\u039F\u03B4\u03CC\u03C2 \u0395\u03C1\u03BC\u03BF\u03CD",
     u"www.example.gr/\u0391\u03B8\u03AE\u03BD\u03B1"},
    {u"\u0141\u00F3d\u017A Fabryczna", u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144",
     u"/srv/Zdj\u0119cia/\u0141\u00F3d\u017A.jpg"},
    {u"\u6771\u4EAC\u99C5 \u516B\u91CD\u6D32\u53E3", u"\u4E38\u306E\u5185\u4E00\u4E01\u76EE",
     u"mailto:\u6771\u4EAC@example.jp"},
    {u"Bar \U0001F37A \U0001F600", u"Open \U0001F557\u2013\U0001F55B", u"ftp://example.org/\U0001F600.jpg"},
};

// A waypoint with a script's texts in every field that carries text.
WaypointRecord inScript(const ScriptTexts& script)
{
    const QString text = QString::fromUtf16(script.text);
    WaypointRecord r = named(QString::fromUtf16(script.name));
    r.Description = text + QStringLiteral(" <b>&</b>");
    r.StreetAddress1 = text + QStringLiteral(" 1");
    r.StreetAddress2 = text + QStringLiteral(" 2");
    r.City = QStringLiteral("City ") + text;
    r.State = QStringLiteral("State ") + text;
    r.Country = QStringLiteral("Country ") + text;
    r.PostalCode = text + QStringLiteral(" 101000");
    r.Phone = text + QStringLiteral(" +7 495 000");
    r.Phone2 = text + QStringLiteral(" +7 495 001");
    r.Fax = text + QStringLiteral(" +7 495 002");
    r.Email = text + QStringLiteral("@example.org");
    r.Link = QString::fromUtf16(script.link);
    return r;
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
    for (const ScriptTexts& script : kScripts)
        records.push_back(inScript(script));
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

// GPSBabel reads a file's waypoints as a table with a header row.
QList<QStringList> gpsBabelTable(const QString& gpsbabel, const QString& path)
{
    QProcess process;
    process.start(gpsbabel, {"-i", "gpx", "-f", path, "-o", "unicsv", "-F", "-"});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QBuffer output;
    output.setData(process.readAllStandardOutput());
    output.open(QIODevice::ReadOnly);
    CsvRowReader rows(output, CsvEncoding::Utf8);
    QList<QStringList> table;
    for (QStringList row; rows.readRow(row);)
        table << row;
    return table;
}

// The text of the named column in a row of GPSBabel's table.
QString columnOf(const QList<QStringList>& table, qsizetype row, const char* name)
{
    const qsizetype at = table.front().indexOf(QLatin1String(name));
    return at >= 0 && at < table[row].size() ? table[row][at] : QString();
}

QString lastFilled(const QStringList& texts)
{
    for (qsizetype i = texts.size() - 1; i >= 0; --i) {
        if (!texts[i].isEmpty())
            return texts[i];
    }
    return QString();
}

// Another program reads the texts back too. GPSBabel keeps one street line and one phone
// number of a waypoint, the last of each, so the scripts come in waypoints that fill them in turn;
// a waypoint without a description would show its name there.
TEST_F(GpxRoundTripTest, GpsBabelReadsTheSameTexts)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty())
        GTEST_SKIP() << "GPSBabel is not installed";
    std::vector<WaypointRecord> written;
    for (const ScriptTexts& script : kScripts) {
        const WaypointRecord full = inScript(script);
        const auto variant = [&full](int n) {
            WaypointRecord r = named(full.Name + QLatin1Char(' ') + QString::number(n));
            r.Description = full.Description;
            return r;
        };
        WaypointRecord first = variant(1);
        first.StreetAddress1 = full.StreetAddress1;
        first.Phone = full.Phone;
        WaypointRecord second = variant(2);
        second.Phone2 = full.Phone2;
        WaypointRecord fax = variant(3);
        fax.Fax = full.Fax;
        written.insert(written.end(), {full, first, second, fax});
    }
    QTemporaryDir folder;
    app.settings.TargetDevice = 0;
    app.document.FileName = folder.filePath(QStringLiteral("scripts.gpx"));
    for (const WaypointRecord& r : written)
        ASSERT_EQ(app.store.append(r), WaypointStore::Result::Done);
    ASSERT_TRUE(WriteGPX(app));

    const QList<QStringList> table = gpsBabelTable(gpsbabel, app.document.FileName);
    ASSERT_EQ(table.size(), qsizetype(written.size()) + 1);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const WaypointRecord& r = written[i];
        SCOPED_TRACE(r.Name.toStdString());
        const auto column = [&](const char* name) { return columnOf(table, qsizetype(i) + 1, name); };
        const QString href = r.Link.isEmpty() || isWebAddress(r.Link) ? r.Link : "file://" + r.Link;
        const QStringList expected = {r.Name, r.Description, href,
                                      lastFilled({r.StreetAddress1, r.StreetAddress2}), r.City,
                                      r.State, r.Country, r.PostalCode,
                                      lastFilled({r.Phone, r.Phone2, r.Fax, r.Email})};
        const QStringList read = {column("Name"), column("Description"), column("URL"),
                                  column("Address"), column("City"), column("State"),
                                  column("Country"), column("PostalCode"), column("Phone")};
        EXPECT_EQ(read.join('|').toStdString(), expected.join('|').toStdString());
    }
}

// Which name lengths a device pads: every fourth from 3 (StreetPilot and Nüvi 6xx), every odd
// one from 3 (Nüvi 2xx), or none.
enum class Padding { None, EveryFourth, EveryOdd };

struct DeviceOutput {
    qint16 device;
    // Description, State, Country, PostalCode, Phone (the last number, here the e-mail) and URL
    // as GPSBabel reads them for the inn, and all but State and Country for the mill.
    QStringList inn;
    QStringList mill;
    Padding padding;
};

// Another program reads what each device's steps make of the waypoints: the fields moved as the
// device's exchanges say, the dots, the filler, the placeholder link and the padded names, and
// every other field where it was.
TEST_F(GpxRoundTripTest, GpsBabelReadsTheOutputOfEveryDevice)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty())
        GTEST_SKIP() << "GPSBabel is not installed";
    const QString placeholder = "file:///var/tmp/wayquill/PlaceHolder.jpg";
    // Four times 25 full stops each followed by a blank; GPSBabel drops the closing blank.
    const QString dots = QString(". ").repeated(4 * 25).chopped(1);
    const DeviceOutput outputs[] = {
        {0, {"Nice place", "Kent", "UK", "CT1 1AA", "mailbox", ""}, {"Lovely view", "", "", ""}, Padding::None},
        {1, {"Nice place", "Kent", "CT1 1AA", "UK", "mailbox", placeholder},
         {"Lovely view", "-->", "", placeholder}, Padding::EveryFourth},
        {-1, {"Nice place", "UK", "Kent", "CT1 1AA", "mailbox", placeholder},
         {"Lovely view", "-->", "", placeholder}, Padding::EveryFourth},
        // Without a description GPSBabel shows the name in its place.
        {2, {"mailbox", "CT1 1AA", "Kent", "UK", "Nice place", ""}, {"Old mill", "", "Lovely view", ""}, Padding::None},
        {-2, {"mailbox", "UK", "Kent", "CT1 1AA", "Nice place", ""}, {"Old mill", "", "Lovely view", ""}, Padding::None},
        {5, {"Nice place", "Kent", "CT1 1AA", "UK", "mailbox" + dots, ""}, {"Lovely view", "-->", dots, ""},
         Padding::EveryFourth},
        {-5, {"Nice place", "UK", "Kent", "CT1 1AA", "mailbox" + dots, ""}, {"Lovely view", "-->", dots, ""},
         Padding::EveryFourth},
        {6, {"Nice place", "Kent", "CT1 1AA", "UK", "mailbox", placeholder},
         {"Lovely view", "-->", "", placeholder}, Padding::EveryOdd},
        {-6, {"Nice place", "UK", "Kent", "CT1 1AA", "mailbox", placeholder},
         {"Lovely view", "-->", "", placeholder}, Padding::EveryOdd},
    };
    // A name as entered, and as the devices that pad every fourth or every odd length write it.
    const struct {
        QString entered;
        QString everyFourth;
        QString everyOdd;
    } names[] = {
        {"Pub", "Pub.", "Pub."},         {"Pub.", "Pub.", "Pub."}, {"Station", "Station.", "Station."},
        {"Statio.", "Statio", "Statio"}, {"Inn", "Inn.", "Inn."},  {"Cafe", "Cafe", "Cafe"},
        {"Tower", "Tower", "Tower."},
    };

    WaypointRecord inn = test::waypoint("Kent Inn", "51.280000", "1.080000", "12.00");
    inn.Description = "Nice place";
    inn.Email = "mailbox";
    inn.Symbol = "Bar";
    inn.StreetAddress1 = "1 High Street";
    inn.City = "Canterbury";
    inn.State = "Kent";
    inn.Country = "UK";
    inn.PostalCode = "CT1 1AA";
    inn.Proximity = "400.0";
    WaypointRecord mill = named("Old mill");
    mill.Description = "Lovely view";

    QTemporaryDir folder;
    app.placeholderImagePath = "/var/tmp/wayquill/PlaceHolder.jpg";
    app.settings.PadWayPointNames = true;
    app.settings.DescriptionOnPage2 = true;
    app.settings.DuplicateDescription = false;
    for (const DeviceOutput& output : outputs) {
        SCOPED_TRACE(QStringLiteral("device %1").arg(output.device).toStdString());
        app.settings.TargetDevice = output.device;
        app.document.FileName = folder.filePath(QStringLiteral("device%1.gpx").arg(output.device));
        app.store.clear();
        for (const WaypointRecord& r : {inn, mill})
            ASSERT_EQ(app.store.append(r), WaypointStore::Result::Done);
        for (const auto& name : names)
            ASSERT_EQ(app.store.append(named(name.entered)), WaypointStore::Result::Done);
        ASSERT_TRUE(WriteGPX(app));

        const QList<QStringList> table = gpsBabelTable(gpsbabel, app.document.FileName);
        ASSERT_EQ(table.size(), 3 + qsizetype(std::size(names)));
        const auto read = [&table](qsizetype row, std::initializer_list<const char*> columns) {
            QStringList texts;
            for (const char* column : columns)
                texts << columnOf(table, row, column);
            return texts.join('|').toStdString();
        };
        EXPECT_EQ(read(1, {"Description", "State", "Country", "PostalCode", "Phone", "URL"}), output.inn.join('|').toStdString());
        EXPECT_EQ(read(2, {"Description", "PostalCode", "Phone", "URL"}), output.mill.join('|').toStdString());
        EXPECT_EQ(read(1, {"Name", "Latitude", "Longitude", "Altitude", "Symbol", "Proximity", "Address", "City"}),
                  "Kent Inn|51.280000|1.080000|12.0|Bar|400|1 High Street|Canterbury");
        EXPECT_EQ(columnOf(table, 2, "Name").toStdString(), "Old mill");
        for (qsizetype i = 0; i < qsizetype(std::size(names)); ++i) {
            const auto& name = names[i];
            const QString written = output.padding == Padding::EveryFourth ? name.everyFourth
                                    : output.padding == Padding::EveryOdd  ? name.everyOdd
                                                                           : name.entered;
            EXPECT_EQ(columnOf(table, 3 + i, "Name").toStdString(), written.toStdString());
        }
    }
}

} // namespace
} // namespace wq
