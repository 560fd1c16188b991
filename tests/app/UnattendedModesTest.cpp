/*
 * Runs the modes that work without a window, REFORMAT, UNFORMAT and GPI, and checks exit status,
 * terminal text and the files left on disk. The mode tests run twice, once with the built program
 * as a child process and once in this process through runUnattended. A test calls setOptions when
 * it needs options, then writes its input files, then calls run, which leaves the terminal output
 * in standardError for the checks. Files, settings and temporary files of a run lie in a folder
 * that is made anew for each test. The last tests need the built program and cover its answers
 * when there is no display.
 */
#include "app/CommandLine.h"
#include "app/TerminalUserInterface.h"
#include "context/Settings.h"
#include "formats/gpi/GpiTestFiles.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <utility>

namespace {

using wq::test::contentOf;
using Options = std::vector<std::pair<QString, QString>>;

// The last words of a run that wrote its file.
QString gpxWrittenText(int waypoints, const QString& path)
{
    return QStringLiteral("%1 waypoint%2 written to %3").arg(waypoints).arg(waypoints == 1 ? "" : "s", path);
}

QString gpiWrittenText(int points, const QString& path)
{
    return QStringLiteral("%1 POI%2 written to %3").arg(points).arg(points == 1 ? "" : "s", path);
}

QString collectionWrittenText(int points, int categories, const QString& path)
{
    return QStringLiteral("%1 POIs in %2 categories written to %3").arg(points).arg(categories).arg(path);
}

// A 2 by 2 picture in 24 bits: red and green above, blue and white below.
QByteArray twoByTwoBmp()
{
    namespace g = wq::test::gpi;
    // The format stores blue, green, red, so ff0000 is blue here. A row of two pixels takes 6
    // bytes and is padded to a multiple of four, hence the two zero bytes that make it 8.
    const QByteArray rows = QByteArray::fromHex("ff0000" "ffffff" "0000" "0000ff" "00ff00" "0000"); // bottom row first
    // The pixels start after 14 bytes of file header and 40 of picture header, at 54. With 16
    // bytes of rows the file size comes to 70.
    return "BM" + g::u32(54 + rows.size()) + g::u32(0) + g::u32(54) + g::u32(40) + g::i32(2) + g::i32(2) + g::u16(1)
           + g::u16(24) + g::u32(0) + g::u32(rows.size()) + g::i32(2835) + g::i32(2835) + g::u32(0) + g::u32(0) + rows;
}

// Pictures are read with the widgets' image library, which the program links and these tests do
// not: in this process the one picture of the tests reads as the program reads it.
std::optional<wq::GpiBitmap> twoByTwoIcon(const QString&)
{
    wq::GpiBitmap icon;
    icon.width = 2;
    icon.height = 2;
    icon.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Indexes into the palette with the top row first: 0 and 1 are red and green, 2 and 3 blue and
    // white. This must stay equal to what the program reads from twoByTwoBmp, as one set of
    // expectations serves both kinds of run.
    icon.pixels = {0, 1, 2, 3};
    return icon;
}

// A folder for the files and the settings of the runs, as a desktop's Reformat or Unformat
// action would start them without a display.
class UnattendedRunTest : public testing::Test {
protected:
    QTemporaryDir home;
    QProcess program;
    QString standardError;

    void SetUp() override
    {
        QDir(home.path()).mkpath("config/Wayquill");
        QDir(home.path()).mkpath("tmp");
    }

    // Has to match the place the program derives from the XDG_CONFIG_HOME that runProgram sets, or
    // the options written here would go unread.
    QString settingsFile() const { return home.filePath("config/Wayquill/Wayquill Editor.conf"); }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        return wq::test::writeFile(home.filePath(name), content);
    }

    // The built program, without a display unless `display` names one.
    int runProgram(const QStringList& arguments, const QString& display = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tests may themselves be started from a desktop, whose variables the child would
        // inherit and find a display with.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        // Keeps the child away from the settings of the user who runs the tests.
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("TMPDIR", home.filePath("tmp"));
        program.setProcessEnvironment(env);
        program.start(WAYQUILL_BINARY, arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        // Only standard error is drained here. Standard output stays in the process object, where
        // the help and version tests read it afterwards.
        standardError = QString::fromLocal8Bit(program.readAllStandardError());
        // A crash gives -1, which none of the expected statuses (0, 1, 2 and 64) equals.
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
};

// The terminal's interface, writing into a file and ending the run instead of the process.
class CapturedTerminal : public wq::TerminalUserInterface {
public:
    explicit CapturedTerminal(std::FILE* out) : TerminalUserInterface(out) {}

protected:
    // The exception carries the exit code up to runInProcess, which returns it as the child's
    // status would be returned.
    void exitProcess(int exitCode) override { throw wq::test::ProgramEnded{exitCode}; }
};

// How a mode runs: as the built program, or in this process through the program's own entry
// for the modes, with the terminal's interface and settings in memory, so that the build
// without the program (under the sanitizers) runs the modes too.
enum class Run { Program, InProcess };

const char* nameOf(Run run)
{
    return run == Run::Program ? "Program" : "InProcess";
}

// GoogleTest finds this function by its name and the argument's type, and prints the parameter as
// a word in failure messages.
void PrintTo(Run run, std::ostream* out)
{
    *out << nameOf(run);
}

class UnattendedModesTest : public UnattendedRunTest, public testing::WithParamInterface<Run> {
protected:
    // Serves the runs in this process only; the built program reads settingsFile instead.
    wq::MemorySettingsStorage storage;

    void SetUp() override
    {
        UnattendedRunTest::SetUp();
        // A skip during SetUp also keeps the test body from running, so the InProcess half still
        // does its work in such a build.
        if (GetParam() == Run::Program && QString(WAYQUILL_BINARY).isEmpty())
            GTEST_SKIP() << "built without the program";
    }

    // Writes the same options to the memory storage and to the settings file, so a test need not
    // know which of the two its run will read.
    void setOptions(const Options& options)
    {
        // Starting from an empty storage drops the options of an earlier call in the same test;
        // setOptions({}) therefore goes back to the defaults.
        storage = wq::MemorySettingsStorage();
        QByteArray lines = "[Options]\n";
        for (const auto& [key, value] : options) {
            storage.write(wq::kOptionsSection, key, value);
            lines += (key + '=' + value + '\n').toUtf8();
        }
        wq::test::writeFile(settingsFile(), lines);
    }

    // Looks where the current kind of run keeps its settings, and gives nullopt when the key is
    // absent there.
    std::optional<QString> storedOption(const QString& key) const
    {
        if (GetParam() == Run::InProcess)
            return storage.read(wq::kOptionsSection, key);
        const QVariant value = QSettings(settingsFile(), QSettings::IniFormat).value(wq::kOptionsSection + '/' + key);
        return value.isValid() ? std::optional(value.toString()) : std::nullopt;
    }

    int run(const QStringList& arguments)
    {
        return GetParam() == Run::Program ? runProgram(arguments) : runInProcess(arguments);
    }

    // Ends in one of two ways, by the return value of runUnattended or by the exception from
    // CapturedTerminal, and both end up in status.
    int runInProcess(const QStringList& arguments)
    {
        std::FILE* out = std::tmpfile();
        int status = -1;
        {
            // The inner block destroys the interface before its file is read back and closed.
            CapturedTerminal ui(out);
            try {
                status = wq::runUnattended(ui, storage, wq::parseCommandLine(arguments), &twoByTwoIcon);
            } catch (const wq::test::ProgramEnded& ended) {
                status = ended.exitCode;
            }
        }
        // Rewinding flushes what was written and goes back to the start; without it the read would
        // begin at the end of the text.
        std::rewind(out);
        QFile captured;
        captured.open(out, QIODevice::ReadOnly);
        standardError = QString::fromLocal8Bit(captured.readAll());
        captured.close();
        // QFile does not own a handle that was opened elsewhere, so its close leaves this one
        // open. Closing it here also deletes the temporary file.
        std::fclose(out);
        return status;
    }
};

// With the empty prefix, tests get names such as
// UnattendedModesTest.GpiWithNothingToWriteOrNowhereToWriteIt/InProcess, which can be used in a
// filter.
INSTANTIATE_TEST_SUITE_P(, UnattendedModesTest, testing::Values(Run::Program, Run::InProcess),
                         [](const testing::TestParamInfo<Run>& info) { return std::string(nameOf(info.param)); });

// A file as saved for target device 1, which has the address parts in shifted elements: State
// holds Kent, Country the postcode and PostalCode the country. The escapes \xfc and \xe9 are
// single Windows-1252 bytes, in line with the declared encoding, so the text must not be handled
// as UTF-8.
const QByteArray kOwnFile =
    "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\" ?>\r\n"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Wayquill Editor\" version=\"1.1\">\r\n"
    "    <metadata>\r\n"
    "        <desc>TargetDevice=1 (StreetPilot/Z\xfcmo (US/UK)) generated by Wayquill Editor V1.2.2</desc>\r\n"
    "    </metadata>\r\n"
    "    <wpt lat=\"51.280000\" lon=\"1.080000\">\r\n"
    "        <name>Caf\xe9 Kent</name>\r\n"
    "        <extensions><gpxx:WaypointExtension xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\">\r\n"
    "            <gpxx:Address><gpxx:State>Kent</gpxx:State><gpxx:Country>CT1 1AA</gpxx:Country>"
    "<gpxx:PostalCode>UK</gpxx:PostalCode></gpxx:Address>\r\n"
    "        </gpxx:WaypointExtension></extensions>\r\n"
    "    </wpt>\r\n"
    "</gpx>\r\n";

TEST_P(UnattendedModesTest, ReformatRewritesForTheStoredTargetDevice)
{
    // The stored option, -1, differs from the 1 in the file, so the rewrite has to undo one
    // arrangement and apply another. UK moves from PostalCode to State, Kent from State to
    // Country, and CT1 1AA from Country to PostalCode.
    setOptions({{"TargetDevice", "-1"}});
    const QString gpx = writeFile("kent.gpx", kOwnFile);
    EXPECT_EQ(run({gpx, "REFORMAT"}), 0) << standardError.toStdString();
    const QByteArray written = contentOf(gpx);
    EXPECT_TRUE(written.contains("<desc>TargetDevice=-1 (StreetPilot/Z\xfcmo (Europe))"));
    EXPECT_TRUE(written.contains("<gpxx:State>UK</gpxx:State>"));
    EXPECT_TRUE(written.contains("<gpxx:Country>Kent</gpxx:Country>"));
    EXPECT_TRUE(written.contains("<gpxx:PostalCode>CT1 1AA</gpxx:PostalCode>"));
    // The copy is compared byte for byte, so it must be the input itself and not a second
    // rendering of it.
    EXPECT_EQ(contentOf(gpx + ".OLD"), kOwnFile);
    EXPECT_TRUE(standardError.contains(gpxWrittenText(1, gpx))) << standardError.toStdString();
}

TEST_P(UnattendedModesTest, UnformatStripsTheDeviceChangesAndKeepsTheSetting)
{
    setOptions({{"TargetDevice", "-1"}});
    const QString gpx = writeFile("kent.gpx", kOwnFile);
    // The mode in small letters has to work like the capitals used elsewhere.
    EXPECT_EQ(run({gpx, "unformat"}), 0) << standardError.toStdString();
    const QByteArray written = contentOf(gpx);
    EXPECT_FALSE(written.contains("TargetDevice="));
    EXPECT_TRUE(written.contains("<gpxx:Country>UK</gpxx:Country>"));
    EXPECT_TRUE(written.contains("<gpxx:PostalCode>CT1 1AA</gpxx:PostalCode>"));
    // Unformatting writes a file without a target device, but that must not find its way into the
    // user's options.
    EXPECT_EQ(storedOption("TargetDevice"), "-1");
}

TEST_P(UnattendedModesTest, RefusalsAndFailuresHaveTheirExitStatus)
{
    // Status 1 stands for a run that refused or could not read its input, and 2, at the end of
    // this test, for a write that failed. In both cases the input file has to stay as it was.
    const QString csv = writeFile("places.csv", "1.5,52.1,Shop\r\n");
    EXPECT_EQ(run({csv, "REFORMAT"}), 1);
    EXPECT_TRUE(standardError.contains(
        "Wayquill Editor: Sorry, this file cannot be REFORMATed - please open manually"));

    const QString missing = home.filePath("missing.gpx");
    EXPECT_EQ(run({missing, "UNFORMAT"}), 1);
    EXPECT_TRUE(standardError.contains("Error opening file specified on command line.\n" + missing));

    const QString foreign = writeFile("foreign.gpx", QByteArray(kOwnFile).replace("creator=\"Wayquill Editor\"",
                                                                                   "creator=\"Other\""));
    EXPECT_EQ(run({foreign, "REFORMAT"}), 1) << "a foreign file opens read-only";
    EXPECT_EQ(contentOf(foreign), QByteArray(kOwnFile).replace("creator=\"Wayquill Editor\"", "creator=\"Other\""));

    // A duplicate is renamed, greyed and left out of output; the question about it takes No.
    setOptions({{"AutoRename", "True"}, {"FlagDuplicates", "True"}});
    QByteArray twice = kOwnFile;
    const qsizetype wpt = twice.indexOf("    <wpt");
    const qsizetype end = twice.indexOf("</gpx>");
    // Copies the waypoint, from its indentation up to the closing tag, and inserts the copy just
    // before that tag. The search for "</gpx>" cannot stop at the extension elements, whose
    // closing tags go on with another x.
    twice.insert(end, twice.mid(wpt, end - wpt));
    const QString duplicates = writeFile("twice.gpx", twice);
    EXPECT_EQ(run({duplicates, "REFORMAT"}), 1) << standardError.toStdString();
    EXPECT_TRUE(standardError.contains("Some Waypoints are NOT selected for output"));
    EXPECT_TRUE(standardError.contains("(no one to ask: answered No)"));
    EXPECT_EQ(contentOf(duplicates), twice);

    setOptions({});
    const QString gpx = writeFile("kent.gpx", kOwnFile);
    // A folder with something in it stands where the new file would go. It can neither be opened
    // as a file nor be removed by a plain delete, so the write has to fail.
    QDir().mkpath(gpx + ".NEW/blocked");
    EXPECT_EQ(run({gpx, "REFORMAT"}), 2) << standardError.toStdString();
    EXPECT_TRUE(standardError.contains("Failed to write GPX file:"));
    EXPECT_EQ(contentOf(gpx), kOwnFile);
}

TEST_P(UnattendedModesTest, GpiWritesAGarminPoiFileBesideAGpxCsvOrKmlFile)
{
    setOptions({{"MetricMode", "True"}});
    const QString gpx = writeFile("kent.gpx", kOwnFile);
    // With MetricMode on, the 50 after the @ is in km/h: 50 / 3.6 is 13.89 metres per second, or
    // 1389 hundredths. That is 0x056d, found in the file as 6d 05 with the low byte first.
    const QString csv = writeFile("cameras.csv", "1.5,52.1,\"Speed Trap@50\",\"A road\"\r\n-0.1,51.5,Tower\r\n");
    const QString kml = writeFile("walks.kml", "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.1\">"
                                               "<Document><Placemark><name>Pier</name><Point><coordinates>-4.1,50.3,0"
                                               "</coordinates></Point></Placemark></Document></kml>");
    const struct {
        QString source;
        QString mode;
        int points;
    } cases[] = {{gpx, "GPI", 1}, {csv, "gpi", 2}, {kml, "Gpi", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(run({c.source, c.mode}), 0) << standardError.toStdString();
        // Only the last suffix is replaced, so kent.gpx gives kent.gpi in the same folder.
        const QString gpi = QFileInfo(c.source).path() + "/" + QFileInfo(c.source).completeBaseName() + ".gpi";
        const QByteArray written = contentOf(gpi);
        // Bytes 4 to 7 are taken from the output itself and so may hold anything; the four zero
        // bytes before them and the signature after them are fixed.
        EXPECT_TRUE(written.startsWith(QByteArray::fromHex("00000000") + written.mid(4, 4) + "GRMREC00"))
            << gpi.toStdString();
        EXPECT_TRUE(standardError.contains(gpiWrittenText(c.points, gpi))) << standardError.toStdString();
    }
    // The speed of the CSV row gives an alert: 50 km/h as hundredths of a metre per second.
    EXPECT_TRUE(contentOf(home.filePath("cameras.gpi")).contains(QByteArray::fromHex("03000000" "0c000000" "0000" "6d05")));
}

TEST_P(UnattendedModesTest, GpiWithNothingToWriteOrNowhereToWriteIt)
{
    const QString missing = home.filePath("missing.gpx");
    EXPECT_EQ(run({missing, "GPI"}), 1);
    EXPECT_TRUE(standardError.contains("Error opening file specified on command line."));

    const QString gpx = writeFile("kent.gpx", kOwnFile);
    // The same obstacle as for REFORMAT, this time at the temporary name of the output,
    // kent.gpi.NEW.
    QDir().mkpath(home.filePath("kent.gpi.NEW/blocked"));
    EXPECT_EQ(run({gpx, "GPI"}), 2) << standardError.toStdString();
    EXPECT_TRUE(standardError.contains("Failed to write Garmin POI file:"));
    EXPECT_EQ(contentOf(home.filePath("kent.gpi")), "<missing>");
}

TEST_P(UnattendedModesTest, GpiOfAFolderWritesItsFilesAsCategoriesBesideIt)
{
    setOptions({{"MetricMode", "True"}});
    QDir(home.path()).mkpath("Kent/old");
    writeFile("Kent/Cameras.csv", "1.5,52.1,\"Speed Trap@50\"\r\n-0.1,51.5,Tower\r\n");
    // The name differs from Cameras.csv in case and must still be taken as the picture of that
    // category.
    writeFile("Kent/cameras.BMP", twoByTwoBmp());
    writeFile("Kent/Walks.kml", "<?xml version=\"1.0\"?><kml xmlns=\"http://earth.google.com/kml/2.1\"><Document>"
                                "<Placemark><name>Pier</name><Point><coordinates>-4.1,50.3,0</coordinates></Point>"
                                "</Placemark></Document></kml>");
    // Lies in a subfolder and must not be counted: two points from Cameras.csv and one from
    // Walks.kml make the expected 3 POIs in 2 categories.
    writeFile("Kent/old/Ignored.csv", "1.0,51.0,Subfolder\r\n");
    const QString gpi = home.filePath("Kent.gpi");
    EXPECT_EQ(run({home.filePath("Kent"), "GPI"}), 0) << standardError.toStdString();
    EXPECT_TRUE(standardError.contains(collectionWrittenText(3, 2, gpi))) << standardError.toStdString();

    namespace g = wq::test::gpi;
    const QList<g::Record> records = g::recordsOf(contentOf(gpi));
    // The checks of the counts are assertions because the lines after them index into the lists.
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(g::englishAt(records[2].main, 0), "Kent");
    const QList<g::Record> categories = records[2].all(7);
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(g::englishAt(categories[0].main, 2), "Cameras");
    EXPECT_EQ(g::englishAt(categories[1].main, 2), "Walks");
    const QList<g::Record> bitmaps = records[2].all(5);
    ASSERT_EQ(bitmaps.size(), 2) << "the picture and the program's own icon";
    // The built program decodes this from cameras.BMP, while a run in this process gets it from
    // twoByTwoIcon.
    const wq::GpiBitmap picture = g::bitmapOf(bitmaps[0]);
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.palette, (std::vector<quint32>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
    EXPECT_EQ(picture.pixels, (std::vector<uchar>{0, 1, 2, 3}));

    // A file that cannot be read: nothing is written, the file is named.
    QFile::remove(gpi);
    // One broken file spoils the whole collection, although the other two could still be read.
    const QString broken = writeFile("Kent/broken.gpx", "<gpx><wpt");
    EXPECT_EQ(run({home.filePath("Kent"), "GPI"}), 1) << standardError.toStdString();
    EXPECT_TRUE(standardError.contains("The file " + broken + " of the collection cannot be used:"))
        << standardError.toStdString();
    // The output of the first run was removed above, so a file found here could only come from the
    // failed run.
    EXPECT_FALSE(QFileInfo::exists(gpi));
}

// What only the built program answers: before any mode runs, or when the window cannot open.
class ProgramWithoutDisplayTest : public UnattendedRunTest {
protected:
    void SetUp() override
    {
        UnattendedRunTest::SetUp();
        if (QString(WAYQUILL_BINARY).isEmpty())
            GTEST_SKIP() << "built without the program";
    }
};

TEST_F(ProgramWithoutDisplayTest, TheWindowWithoutADisplayEndsWithTheProgramsOwnMessage)
{
    const QString gpx = writeFile("kent.gpx", kOwnFile);
    // No display named, and one named that cannot be reached.
    for (const QString& display : {QString(), QStringLiteral(":987")}) {
        // The empty string makes runProgram leave DISPLAY unset, and ":987" sets it to a display
        // nothing is expected to serve. The trace tells which of the two failed.
        SCOPED_TRACE(display.toStdString());
        EXPECT_EQ(runProgram({gpx}, display), 1) << standardError.toStdString();
        EXPECT_TRUE(standardError.contains("the window needs a display (DISPLAY or WAYLAND_DISPLAY)"));
        EXPECT_TRUE(standardError.contains("\"wayquill FILE REFORMAT\" and \"wayquill FILE UNFORMAT\""));
        EXPECT_TRUE(standardError.contains("\"wayquill FILE GPI\""));
        // Qt's own complaint must not appear, which means the program has to notice the lack of a
        // display before Qt gives up.
        EXPECT_FALSE(standardError.contains("no Qt platform plugin could be initialized"));
    }
}

TEST_F(ProgramWithoutDisplayTest, HelpVersionAndAnUnknownOptionAnswerWithoutADisplay)
{
    EXPECT_EQ(runProgram({"--help"}), 0) << standardError.toStdString();
    const QString help = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(help.startsWith("Usage: wayquill [--] [FILE [REFORMAT|UNFORMAT|GPI]]\n")) << help.toStdString();
    for (const char* line : {"  REFORMAT    rewrite FILE, a GPX file of this program, for the target device of\n"
                             "              the options; the previous version is kept as FILE.OLD\n",
                             "  UNFORMAT    rewrite FILE, a GPX file of this program, with every device change\n",
                             "  GPI         write the selected waypoints of FILE, any kind the window opens, as\n",
                             "  0   the window was closed", "  2   writing failed",
                             "  64  the command line was not understood"})
        EXPECT_TRUE(help.contains(line)) << line;
    // The help names the file in the test's folder, which shows that the program follows
    // XDG_CONFIG_HOME.
    EXPECT_TRUE(help.endsWith("Settings: " + settingsFile() + "\n"));

    // The short forms answer the same.
    EXPECT_EQ(runProgram({"-h"}), 0) << standardError.toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()), help);

    EXPECT_EQ(runProgram({"--version"}), 0) << standardError.toStdString();
    EXPECT_EQ(program.readAllStandardOutput(), "Wayquill Editor 1.2.2\n");
    EXPECT_EQ(runProgram({"-V"}), 0) << standardError.toStdString();
    EXPECT_EQ(program.readAllStandardOutput(), "Wayquill Editor 1.2.2\n");

    const QString gpx = writeFile("kent.gpx", kOwnFile);
    // An unknown option is refused both after the file name and before it, and the file stays
    // untouched.
    EXPECT_EQ(runProgram({gpx, "--reformat"}), 64);
    EXPECT_EQ(standardError, "wayquill: unknown option '--reformat'\nTry 'wayquill --help' for more information.\n");
    EXPECT_EQ(runProgram({"-r", gpx}), 64);
    EXPECT_EQ(standardError, "wayquill: unknown option '-r'\nTry 'wayquill --help' for more information.\n");
    EXPECT_EQ(contentOf(gpx), kOwnFile);
}

} // namespace
