/*
 * Feeds the GPX, KML and CSV readers files that are malformed, oversized, cut short or unreadable,
 * and checks that they end in order, with the document and its waypoint count still in step. Most
 * cases write a file into a temporary folder, set up the app, call a reader through read() and
 * then inspect the store and the messages. Where memory matters, the reading runs in a forked
 * child, whose changes to the app are lost with it, so a case that also checks the result reads
 * the file again in the test process. Cases that loop over formats share one app and must reset it
 * between rounds.
 */
#include "app/FileCommands.h"
#include "formats/csv/CsvReader.h"
#include "formats/gpx/GpxReader.h"
#include "formats/kml/KmlReader.h"
#include "support/AppFixture.h"
#include "support/OpenDocument.h"
#include "support/TemporaryFiles.h"
#include "support/Utf16.h"
#include "support/Waypoints.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wq {
namespace {

using Reader = bool (*)(AppContext&);

// The extension names the test files and also selects the content: pointIn writes GPX for ".gpx"
// and KML for anything else, so it has no CSV form.
struct Format {
    const char* extension;
    Reader read;
};
const Format kXmlFormats[] = {{".gpx", &OpenGPX}, {".kml", &OpenKML}};
const Format kAllFormats[] = {{".gpx", &OpenGPX}, {".kml", &OpenKML}, {".csv", &OpenCSV}};

// In kilobytes, to match ru_maxrss on Linux: 1024 * 1024 KB is 1 GB.
constexpr qint64 kMemoryBoundKb = 1024 * 1024;

// The prolog goes between the XML declaration and the root element, the place where XML allows a
// DOCTYPE.
QByteArray gpxAround(const QByteArray& body, const QByteArray& prolog = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog
           + "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Wayquill Editor\">\n" + body
           + "</gpx>\n";
}

QByteArray kmlAround(const QByteArray& body, const QByteArray& prolog = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prolog
           + "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n" + body
           + "</Document></kml>\n";
}

// One point in each XML format, with the given name and description text.
QByteArray pointIn(const Format& format, const QByteArray& name, const QByteArray& description = "d",
                   const QByteArray& prolog = {})
{
    // Wrapped in QByteArray to compare the text; == on two char pointers would compare addresses.
    // Below, KML puts the longitude first in its coordinates.
    if (QByteArray(format.extension) == ".gpx")
        return gpxAround("<wpt lat=\"51.5\" lon=\"-0.12\"><name>" + name + "</name><desc>" + description
                             + "</desc></wpt>\n",
                         prolog);
    return kmlAround("<Placemark><name>" + name + "</name><description>" + description
                         + "</description><Point><coordinates>-0.12,51.5</coordinates></Point>"
                           "</Placemark>\n",
                     prolog);
}

// The peak memory `work` takes, measured in a child process before the test reads anything
// itself, so neither earlier tests nor memory the test process keeps hide it: the child's peak
// resident size less that of a child that does nothing. -1 when the child crashed or `work`
// gave false.
qint64 childPeakKb(const std::function<bool()>& work)
{
    const auto peakOf = [](const std::function<bool()>& inChild) -> qint64 {
        const pid_t pid = fork();
        // _exit skips the exit handlers and does not flush the output buffers copied from the
        // parent, which could otherwise print the same text twice. Status 3 tells a false result
        // from success.
        if (pid == 0)
            _exit(inChild() ? 0 : 3);
        int status = 0;
        rusage usage{};
        // The test for a failed fork comes first, because wait4 with -1 would wait for any child.
        // A child killed by a signal fails WIFEXITED and so gives -1 too.
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0)
            return -1;
        return usage.ru_maxrss;
    };
    const qint64 baseline = peakOf([] { return true; });
    const qint64 peak = peakOf(work);
    return peak < 0 || baseline < 0 ? -1 : peak - baseline;
}

// Both checks are needed: the -1 of a failed child lies below the bound and would pass the second
// one alone.
void expectBoundedPeak(const char* what, const std::function<bool()>& work)
{
    const qint64 peak = childPeakKb(work);
    EXPECT_GE(peak, 0) << what << ": the reading failed or crashed";
    EXPECT_LT(peak, kMemoryBoundKb) << what;
    std::printf("[ memory   ] %s: %lld KB\n", what, peak);
}

class HostileInputTest : public test::AppTest<HeadlessDocumentView> {
protected:
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes)
    {
        return test::writeFile(dir.filePath(name), bytes);
    }

    // A document of two waypoints into which the file is merged.
    void openDocumentToMergeInto()
    {
        test::openDocument(app, {"Home", "Work"});
        // Set after the document is open, so that the next reader call adds to it. AutoRename
        // keeps a name that is already taken from ending the merge.
        app.document.Merging = true;
        app.settings.AutoRename = true;
    }

    bool read(const Format& format, const QString& path)
    {
        app.document.FileName = path;
        return format.read(app);
    }

    // The index may equal the count, since waypoints are numbered from 1.
    void expectConsistent()
    {
        EXPECT_EQ(app.document.WaypointCount, app.store.count());
        EXPECT_LE(app.document.CurrentIndex, app.document.WaypointCount);
    }

    // Looks for the two names that openDocumentToMergeInto put in, so it holds only after that
    // call. Waypoints added by the merge do not make it fail.
    void expectPreviousDocumentIntact()
    {
        expectConsistent();
        EXPECT_TRUE(app.store.contains("Home"));
        EXPECT_TRUE(app.store.contains("Work"));
    }

    // Searches the texts of each stored waypoint, so that leaked content is found whichever field
    // it landed in.
    bool anyFieldContains(const QString& text) const
    {
        bool found = false;
        app.store.forEach([&](const WaypointRecord& w) {
            for (const QString& field : test::fieldTexts(w))
                found = found || field.contains(text);
        });
        return found;
    }

    // Keeps the part of each message before the first line break, so a case can compare the fixed
    // opening without the details that follow: "A\r\nB" gives "A".
    QStringList messageStarts() const
    {
        QStringList starts;
        for (const Message& m : ui.messages)
            starts << m.text.section(QStringLiteral("\r\n"), 0, 0);
        return starts;
    }
};

TEST_F(HostileInputTest, EntityBombIsRefusedQuicklyInBoundedMemory)
{
    QByteArray entities = "<!DOCTYPE root [\n<!ENTITY lol \"lollollollollollollollollollol\">\n";
    // Each level refers ten times to the one below: lol1 holds ten lol, lol2 ten lol1, and so on.
    // Expanding &lol9; in full would give 10^9 copies of the text of lol from a file of a few
    // kilobytes.
    for (int level = 1; level <= 9; ++level) {
        entities += "<!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            entities += level == 1 ? "&lol;" : "&lol" + QByteArray::number(level - 1) + ";";
        entities += "\">\n";
    }
    entities += "]>\n";
    for (const Format& format : kXmlFormats) {
        SCOPED_TRACE(format.extension);
        const QString path = write(QStringLiteral("bomb") + format.extension,
                                   pointIn(format, "Bomb", "&lol9;", entities));
        ui.messages.clear();
        openDocumentToMergeInto();
        // The result is negated because refusal is the success here: a reader that accepted the
        // file would make the child exit with 3 and the peak come back as -1.
        expectBoundedPeak(qPrintable(QStringLiteral("entity bomb") + format.extension),
                          [&] { return !read(format, path); });

        // Read once more in this process, since the messages and the store of the child cannot be
        // seen from here.
        EXPECT_FALSE(read(format, path));

        // Adding 1 to the pointer skips the dot, so ".gpx" becomes "GPX" in the message.
        EXPECT_EQ(messageStarts(),
                  QStringList{QStringLiteral("Your %1 Document failed to load due to the following error.")
                                  .arg(QString::fromLatin1(format.extension + 1).toUpper())});
        expectPreviousDocumentIntact();
        EXPECT_FALSE(anyFieldContains("lollol"));
        // The app outlives the round, so the store is emptied before the next format opens Home
        // and Work again.
        app.store.clear();
    }
}

TEST_F(HostileInputTest, ExternalEntitiesAreNeverReadNorFetched)
{
    const QString secret = write("secret.txt", "TOP-SECRET-CONTENT");
    // A listening socket stands in for the remote server: a fetch would leave a connection there.
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    // The port stays zero, which lets the system pick a free one; getsockname reads it back after
    // bind, and the URLs below are built from it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port));

    const QByteArray localEntity = "<!DOCTYPE root [<!ENTITY secret SYSTEM \"file://"
                                   + secret.toUtf8() + "\">]>\n";
    const QByteArray remoteDtd = "<!DOCTYPE root SYSTEM \"" + url + "/root.dtd\">\n";
    const QByteArray remoteEntity = "<!DOCTYPE root [<!ENTITY far SYSTEM \"" + url + "/far.txt\">]>\n";
    for (const Format& format : kXmlFormats) {
        for (const QByteArray& prolog : {localEntity, remoteDtd, remoteEntity}) {
            SCOPED_TRACE((format.extension + prolog).toStdString());
            // The remote DTD defines no entity to refer to, so with that prolog the fetching of
            // the DTD itself is what is tried.
            const QByteArray use = prolog == localEntity ? "&secret;" : prolog == remoteEntity ? "&far;" : "";
            const QString path = write(QStringLiteral("entity") + format.extension,
                                       pointIn(format, "Cafe" + use, "Open" + use, prolog));
            ui.messages.clear();
            app.store.clear();
            app.document = DocumentState{};

            // The result is left open: a reader may refuse the file or read on without the entity,
            // as long as nothing leaks. The DTD without an entity is held to more below.
            read(format, path);

            expectConsistent();
            EXPECT_FALSE(anyFieldContains("TOP-SECRET"));
            for (const Message& m : ui.messages)
                EXPECT_FALSE(m.text.contains("TOP-SECRET")) << m.text.toStdString();
            if (use.isEmpty()) {
                EXPECT_TRUE(app.store.contains("Cafe")) << "a DTD alone must not stop the reading";
            }
        }
    }
    // The socket is non-blocking, so accept returns -1 at once when no connection is waiting. One
    // check after the loops covers both formats and each prolog.
    EXPECT_LT(accept(server, nullptr, nullptr), 0) << "the reader connected to the DTD's server";
    close(server);
}

TEST_F(HostileInputTest, DeepNestingAndHugeTextAreReadInBoundedMemory)
{
    for (const Format& format : kXmlFormats) {
        SCOPED_TRACE(format.extension);
        const bool gpx = QByteArray(format.extension) == ".gpx";
        // 100000 open elements inside one another could exhaust the stack of a reader that calls
        // itself for each level. The waypoint placed after them shows that reading carries on at
        // the right depth once they close.
        const QByteArray deep = QByteArray("<x>").repeated(100000) + QByteArray("</x>").repeated(100000);
        const QString deepPath = write(QStringLiteral("deep") + format.extension,
                                       gpx ? gpxAround(deep + "<wpt lat=\"1\" lon=\"2\"><name>After</name></wpt>")
                                           : kmlAround(deep + "<Placemark><name>After</name><Point>"
                                                              "<coordinates>2,1</coordinates></Point></Placemark>"));
        const QString hugePath = write(QStringLiteral("huge") + format.extension,
                                       pointIn(format, "Big", QByteArray(50 * 1024 * 1024, 'x')));
        // The 50 MB description must come out cut to 5650 characters. The count is tested before
        // at(1), which needs a stored waypoint; numbering starts at 1.
        const auto readsOneCutDescription = [&](const QString& path) {
            return read(format, path) && app.store.count() == 1
                   && app.store.at(1).Description.size() == 5650;
        };
        // The 50 MB case is read in the child only, to keep the test quick.
        expectBoundedPeak(qPrintable(hugePath.section('/', -1)), [&] { return readsOneCutDescription(hugePath); });
        expectBoundedPeak(qPrintable(deepPath.section('/', -1)), [&] { return read(format, deepPath); });

        // The child's store went with it, so the short case is repeated here for the checks on
        // "After".
        EXPECT_TRUE(read(format, deepPath)) << ui.messageTexts().join('\n').toStdString();

        expectConsistent();
        EXPECT_TRUE(app.store.contains("After"));
        app.store.clear();
        app.document = DocumentState{};
    }
}

// The child first makes sure that the store is empty, so the 32767 waypoints it counts afterwards
// come from this file. The reader must return false and keep P32767 as the last one, although 7233
// more points follow.
TEST_F(HostileInputTest, GpxBeyondTheWaypointLimitIsReadInBoundedMemory)
{
    QByteArray body;
    // A line takes at most 54 bytes, so 70 for each leaves room and the array does not grow again
    // while it is filled.
    body.reserve(40000 * 70);
    for (int i = 1; i <= 40000; ++i)
        body += "<wpt lat=\"51.5\" lon=\"-0.12\"><name>P" + QByteArray::number(i) + "</name></wpt>\n";
    const QString path = write("many.gpx", gpxAround(body));
    // gpxAround made its own copy and the file is written, so the text is released before the fork
    // and the child does not inherit it.
    body.clear();
    // What a reading past the limit leaves is every reader's rule (EveryReaderTest); here, that
    // the rest of a long file costs no memory.
    expectBoundedPeak("40000 waypoints", [&] { return app.store.count() == 0 && !read({".gpx", &OpenGPX}, path)
                                                      && app.store.count() == 32767
                                                      && app.store.at(32767).Name == "P32767"; });
}

TEST_F(HostileInputTest, TruncatedFilesLeaveTheMergedDocumentIntact)
{
    const struct {
        Format format;
        const char* file;
    } sources[] = {
        {{".gpx", &OpenGPX}, WAYQUILL_TEST_DATA "/formats/gpx/golden/device-5.gpx"},
        {{".kml", &OpenKML}, WAYQUILL_TEST_DATA "/formats/kml/golden/decorated.kml"},
        {{".csv", &OpenCSV}, WAYQUILL_TEST_DATA "/../samples/poi-with-phones.csv"},
    };
    for (const auto& source : sources) {
        QFile file(QString::fromUtf8(source.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source.file;
        const QByteArray whole = file.readAll();
        // The cuts leave a single byte, a third, a half, and the file without its last 20 bytes,
        // so each source has to be longer than that. The first number is a qsizetype because a
        // braced list in a for loop needs one type throughout.
        for (const qsizetype cut : {qsizetype(1), whole.size() / 3, whole.size() / 2, whole.size() - 20}) {
            SCOPED_TRACE((QByteArray(source.format.extension) + " cut at " + QByteArray::number(cut)).toStdString());
            const QString path = write(QStringLiteral("cut") + source.format.extension, whole.left(cut));
            ui.messages.clear();
            app.store.clear();
            app.document = DocumentState{};
            openDocumentToMergeInto();

            // The local variable hides the method of the same name from its own initializer on,
            // hence this->.
            const bool read = this->read(source.format, path);

            expectPreviousDocumentIntact();
            // An XML file that breaks off is refused as a whole, even when complete waypoints come
            // before the cut, so the count stays at Home and Work. A cut CSV file can still hold
            // whole rows, so its result and count are not checked.
            if (QByteArray(source.format.extension) != ".csv") {
                EXPECT_FALSE(read);
                // ASSERT ends the test here, since messages[0] below must not be reached with an
                // empty list.
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_TRUE(ui.messages[0].text.contains("Document failed to load"));
                EXPECT_EQ(app.store.count(), 2);
            }
        }
    }
}

TEST_F(HostileInputTest, UnreadableFilesEndWithAMessageAndChangeNothing)
{
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    // The content is a valid GPX point, so for that reader the missing permission is the one
    // reason to fail.
    const QString locked = write("locked", pointIn(kXmlFormats[0], "Secret"));
    ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0), 0);
    // Tries the file instead of asking for the user id, since what counts is whether the
    // permission bits hold this process back.
    const bool rootReadsAnyway = QFile(locked).open(QIODevice::ReadOnly);
    for (const Format& format : kAllFormats) {
        for (const QString& path : {folder, locked}) {
            if (path == locked && rootReadsAnyway)
                continue;
            SCOPED_TRACE(format.extension + path.toStdString());
            ui.messages.clear();
            app.store.clear();
            app.document = DocumentState{};
            openDocumentToMergeInto();

            EXPECT_FALSE(read(format, path));

            EXPECT_FALSE(ui.messages.empty());
            expectPreviousDocumentIntact();
            EXPECT_EQ(app.store.count(), 2);
        }
    }
    // Comes after the loop so that the folder is still checked for each format; the skip then
    // reports that the locked file was left out.
    if (rootReadsAnyway)
        GTEST_SKIP() << "this process reads files without read permission (root): only the folder was tried";
}

TEST_F(HostileInputTest, OpenWorkerRefusesPipesAndFoldersWithoutReading)
{
    const QString pipe = dir.filePath("pipe.gpx");
    // The owner may read and write the pipe, and its name ends in .gpx, so neither permission nor
    // extension explains the refusal.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.gpx");
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {pipe, "Sorry, that is a SYSTEM file"},
        {folder, "Sorry, that is a DIRECTORY, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ui.messages.clear();
        openDocumentToMergeInto();

        // A reader opening the pipe would block here for ever.
        EXPECT_FALSE(OpenFileWorker(app, c.path));

        const Message refusal{"Wayquill Editor", MessageIcon::Warning, MessageButtons::Ok, c.message};
        EXPECT_EQ(ui.messages, std::vector{refusal});
        expectPreviousDocumentIntact();
        // Home and Work go before the next round opens them again.
        app.store.clear();
    }
}

TEST_F(HostileInputTest, Utf16CsvWithAnOddByteCountKeepsItsWholeRows)
{
    // UTF-16 takes two bytes for each of these characters, so the single 'Z' at the end is half a
    // code unit and makes the byte count odd.
    const QByteArray bytes =
        test::utf16WithMark("1.5,52.1,Shop\r\n2.5,53.1,Inn\r\n", QSysInfo::LittleEndian) + 'Z';
    const QString path = write("odd.csv", bytes);
    openDocumentToMergeInto();

    EXPECT_TRUE(read({".csv", &OpenCSV}, path)) << ui.messageTexts().join('\n').toStdString();

    // Four waypoints are expected by name: the two old ones and both complete rows. The stray byte
    // must neither fail the reading nor cost the last row.
    expectPreviousDocumentIntact();
    EXPECT_TRUE(app.store.contains("Shop"));
    EXPECT_TRUE(app.store.contains("Inn"));
}

} // namespace
} // namespace wq
