/*
 * Checks how a mounted volume is recognised as a navigation unit and where its custom POI files
 * go. The first tests feed device XML straight to the parser, varying a fixture file by replacing
 * pieces of it. The later ones build folders that act as volumes and let findGarminUnits search
 * them, so the parsed path is resolved against real folder names. Parsed values that are missing
 * or refused fall back to defaults, while a document that is no device file gives no unit.
 */
#include "device/GarminDeviceFile.h"
#include "device/GarminUnits.h"
#include "support/FolderVolumes.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

const QString kFixture = QStringLiteral(WAYQUILL_TEST_DATA "/device/fixtures/GarminDevice.xml");

QByteArray fixture()
{
    return test::contentOf(kFixture);
}

// The fixture with its CustomPOI location replaced.
QByteArray withCustomPoiLocation(const QByteArray& location)
{
    QByteArray xml = fixture();
    // This must match the fixture byte for byte, including line breaks and indentation. If the
    // fixture is laid out differently, the expectation below fails, instead of the cases running
    // on unaltered XML.
    const QByteArray original = "<Location>\n          <Path>Garmin/POI</Path>\n          <FileExtension>gpi</FileExtension>\n        </Location>";
    EXPECT_TRUE(xml.contains(original));
    return xml.replace(original, location);
}

TEST(GarminDeviceFile, TheFixtureGivesItsModelAndCustomPoiFolder)
{
    const std::optional<GarminDeviceFile> device = parseGarminDeviceXml(fixture());
    ASSERT_TRUE(device);
    EXPECT_EQ(device->model, "n\u00fcvi 9999LMT");
    EXPECT_EQ(device->poiPath, "Garmin/POI");
    EXPECT_EQ(device->poiExtension, "gpi");
}

TEST(GarminDeviceFile, LocationsAreTakenWhenSafeAndDefaultedOtherwise)
{
    // The Location element to put in, and the path and extension the parser must then give.
    struct Case {
        QByteArray location;
        QString path;
        QString extension;
    };
    // In turn: backslashes become slashes and the trailing one goes; a missing path gives the
    // default; a path that climbs with ".." and an extension with other signs than letters both
    // give the defaults; a leading slash is dropped, so "/etc" is read as "etc" below the volume,
    // and the missing extension becomes "gpi".
    const Case cases[] = {
        {"<Location><Path>Garmin\\Custom POI\\</Path><FileExtension>GPI</FileExtension></Location>",
         "Garmin/Custom POI", "GPI"},
        {"<Location><FileExtension>gpi</FileExtension></Location>", "Garmin/POI", "gpi"},
        {"<Location><Path>../../home/user</Path><FileExtension>sh;rm</FileExtension></Location>",
         "Garmin/POI", "gpi"},
        {"<Location><Path>/etc</Path></Location>", "etc", "gpi"},
    };
    for (const Case& c : cases) {
        const std::optional<GarminDeviceFile> device = parseGarminDeviceXml(withCustomPoiLocation(c.location));
        ASSERT_TRUE(device) << c.location.toStdString();
        EXPECT_EQ(device->poiPath, c.path) << c.location.toStdString();
        EXPECT_EQ(device->poiExtension, c.extension) << c.location.toStdString();
    }
    QByteArray noCustomPoi = fixture();
    // Renaming the entry keeps the XML well formed, so the parser still accepts the document and
    // only the lookup of CustomPOI fails.
    noCustomPoi.replace("<Name>CustomPOI</Name>", "<Name>Other</Name>");
    EXPECT_EQ(parseGarminDeviceXml(noCustomPoi)->poiPath, "Garmin/POI");
}

TEST(GarminDeviceFile, OtherDocumentsAreNotDeviceFiles)
{
    EXPECT_FALSE(parseGarminDeviceXml("<Device><Model/></Device>")) << "no Garmin namespace";
    // The namespace is right here but the root element is not. The line above has it the other way
    // round, so both are needed.
    EXPECT_FALSE(parseGarminDeviceXml("<gpx xmlns=\"http://www.garmin.com/xmlschemas/GarminDevice/v2\"/>"));
    EXPECT_FALSE(parseGarminDeviceXml(fixture().left(300))) << "cut short";
    EXPECT_FALSE(parseGarminDeviceXml(""));
}

// Gives each test its own temporary folder, whose subfolders are listed in source as mounted
// volumes. The folders go when the fixture is destroyed.
class GarminUnitsTest : public testing::Test {
protected:
    QTemporaryDir root;
    test::FolderVolumes source;

    // Creates a folder and registers it as a volume, and returns its path for the expectations.
    // Without deviceFilePath it stays an empty volume; otherwise the parent folders are made
    // first, since writing a file does not create them. The size 1 << 30 is what the caption test
    // later reads as 1.00 GiB.
    QString volume(const QString& name, const QString& deviceFilePath = {}, const QByteArray& xml = fixture())
    {
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        if (!deviceFilePath.isEmpty()) {
            QDir(path).mkpath(QFileInfo(deviceFilePath).path());
            test::writeFile(QDir(path).filePath(deviceFilePath), xml);
        }
        source.volumes << MountedVolume{path, name, 1 << 30, false};
        return path;
    }
};

TEST_F(GarminUnitsTest, OnlyVolumesWithADeviceFileAreUnits)
{
    volume("USBSTICK");
    const QString unit = volume("GARMIN", "Garmin/GarminDevice.xml");
    // The file is in the right place but cannot be parsed. Such a volume is passed over and must
    // not stop the search for others.
    volume("BROKEN", "Garmin/GarminDevice.xml", "not xml");
    const QList<GarminUnit> units = findGarminUnits(source);
    ASSERT_EQ(units.size(), 1);
    EXPECT_EQ(units[0].model, "n\u00fcvi 9999LMT");
    EXPECT_EQ(units[0].volume.rootPath, unit);
    EXPECT_EQ(units[0].poiFolder, unit + "/Garmin/POI");
    EXPECT_EQ(units[0].poiExtension, "gpi");
    EXPECT_EQ(unitCaption(units[0]), "n\u00fcvi 9999LMT on GARMIN (" + unit + "), 1.00 GiB free");
}

TEST_F(GarminUnitsTest, FolderNamesInAnyCaseAreFoundAndKept)
{
    // Neither the folder nor the file is spelled as in the other tests. On a file system that
    // respects case they are found only by comparing names without it.
    const QString unit = volume("NUVI", "GARMIN/garmindevice.XML");
    QDir(unit).mkpath("GARMIN/poi");
    const QList<GarminUnit> units = findGarminUnits(source);
    ASSERT_EQ(units.size(), 1);
    EXPECT_EQ(units[0].poiFolder, unit + "/GARMIN/poi");

    // Parts that exist take their spelling from the disk, so "garmin/POI" becomes "GARMIN/poi".
    // "New/Sub" does not exist yet and is added as asked.
    EXPECT_EQ(resolveWithoutCase(unit, "garmin/POI/New/Sub"), unit + "/GARMIN/poi/New/Sub");
}

TEST_F(GarminUnitsTest, AUnitWithoutACustomPoiEntryUsesTheUsualFolder)
{
    QByteArray xml = fixture();
    xml.replace("<Name>CustomPOI</Name>", "<Name>Other</Name>");
    // The fixture is raw UTF-8, so the u with umlaut is written as its two bytes here, unlike the
    // QString comparisons elsewhere. With the description gone there is no model to read.
    xml.replace("<Description>n\xc3\xbcvi 9999LMT</Description>", "");
    const QString unit = volume("DEVICE", "Garmin/GarminDevice.xml", xml);
    const QList<GarminUnit> units = findGarminUnits(source);
    ASSERT_EQ(units.size(), 1);
    EXPECT_EQ(units[0].model, "DEVICE") << "the volume's name when the model is not given";
    EXPECT_EQ(units[0].poiFolder, unit + "/Garmin/POI");
}

} // namespace
} // namespace wq
