/*
 * Registers and unregisters a program for an extension inside a temporary folder tree and checks
 * the desktop files byte for byte. Registering writes a desktop entry, a default in mimeapps.list
 * and, where needed, a MIME definition; unregistering has to take back exactly that. The Exec
 * lines are then split, expanded and run to show that arguments arrive whole. The last tests look
 * up whether some program handles a type, and which explanation the user gets when a viewer could
 * not be opened.
 */
#include "shell/DesktopApplications.h"
#include "shell/DesktopEntry.h"
#include "shell/FileAssociation.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {
namespace {

using Snapshot = QMap<QString, QByteArray>;

// Each test gets its own root folder, scripted user interface and list of tool calls, so nothing
// reaches the real home folder and no desktop database tool is started.
class FileAssociationTest : public testing::Test {
protected:
    QTemporaryDir root;
    test::ScriptedUserInterface ui;
    QStringList toolCalls;
    AssociationFolders folders;
    // Stands in for running a tool: the program and its arguments are joined by blanks into one
    // line, which the tests compare as text.
    ToolRunner recordTool = [this](const QString& program, const QStringList& arguments) {
        toolCalls << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    };
    // The blank in the path makes each registration depend on correct quoting in the Exec lines.
    const QString program = QStringLiteral("/opt/Way quill/bin/wayquill");

    // Only the paths are set here and no folder is created, so a test starts like a new user's
    // home and registering has to create what it needs.
    void SetUp() override
    {
        folders.dataHome = path("data");
        folders.configHome = path("config");
        folders.systemDataDirs = {path("system")};
    }

    QString path(const QString& relative) const { return QDir(root.path()).filePath(relative); }

    void writeFile(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        test::writeFile(path(relative), bytes);
    }

    QByteArray readFile(const QString& relative) const { return test::contentOf(path(relative)); }

    // Maps each file's path relative to the root to its bytes, hidden files included. Folders are
    // not recorded, so an empty one left behind by unregistering makes no difference to a
    // comparison.
    Snapshot snapshot() const
    {
        Snapshot files;
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            files.insert(QDir(root.path()).relativeFilePath(file), f.readAll());
        }
        return files;
    }

    void registerProgram(const QString& programPath)
    {
        RegisterExtension(ui, QStringLiteral("gpx"), programPath, kGpxFileType, folders, recordTool);
    }

    void unregister()
    {
        UnregisterExtension(ui, QStringLiteral("gpx"), kGpxFileType, folders, recordTool);
    }
};

TEST_F(FileAssociationTest, RegistersDesktopEntryDefaultApplicationAndMimeDefinition)
{
    registerProgram(program);

    // The program is quoted because of its blank, while %f stays outside the quotes, as the
    // Desktop Entry rules require for field codes. The mode word follows as a separate argument.
    EXPECT_EQ(readFile("data/applications/wayquill-editor.desktop"),
              QByteArray("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Wayquill Editor\n"
                         "Comment=Edit point-of-interest files for Garmin automotive units\n"
                         "Exec=\"/opt/Way quill/bin/wayquill\" %f\n"
                         "Icon=wayquill\n"
                         "Terminal=false\n"
                         "Categories=Utility;\n"
                         "MimeType=application/gpx+xml;\n"
                         "Actions=Reformat;Unformat;\n"
                         "\n"
                         "[Desktop Action Reformat]\n"
                         "Name=Reformat with current device settings\n"
                         "Exec=\"/opt/Way quill/bin/wayquill\" %f REFORMAT\n"
                         "\n"
                         "[Desktop Action Unformat]\n"
                         "Name=Remove Device-specific modifications\n"
                         "Exec=\"/opt/Way quill/bin/wayquill\" %f UNFORMAT\n"));
    EXPECT_EQ(readFile("config/mimeapps.list"),
              QByteArray("[Default Applications]\napplication/gpx+xml=wayquill-editor.desktop;\n"));
    EXPECT_TRUE(readFile("data/mime/packages/wayquill-editor-gpx.xml").contains("<glob pattern=\"*.gpx\"/>"));
    // Each database is refreshed for the folder whose files changed: first the applications, then
    // the MIME packages.
    EXPECT_EQ(toolCalls, (QStringList{"update-desktop-database " + path("data/applications"),
                                      "update-mime-database " + path("data/mime")}));
    EXPECT_TRUE(isRegisteredFor(program, folders));
    // An entry exists, but it starts another program, so registration is tied to the program path
    // and not just to the entry's presence.
    EXPECT_FALSE(isRegisteredFor(QStringLiteral("/usr/bin/other"), folders));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileAssociationTest, NoMimeDefinitionWhenTheSystemMapsTheExtension)
{
    // A globs2 line reads weight:type:pattern. As the system already maps *.gpx to the type, no
    // definition of our own is written and the MIME database needs no refresh.
    writeFile("system/mime/globs2", "# comment\n50:application/gpx+xml:*.gpx\n");
    registerProgram(program);
    EXPECT_FALSE(QFile::exists(path("data/mime/packages/wayquill-editor-gpx.xml")));
    EXPECT_EQ(toolCalls, QStringList{"update-desktop-database " + path("data/applications")});
}

TEST_F(FileAssociationTest, RegisteringTwiceGivesTheSameFiles)
{
    registerProgram(program);
    const Snapshot once = snapshot();
    // The second run meets its own entry in mimeapps.list and must not add it again.
    registerProgram(program);
    EXPECT_EQ(snapshot(), once);
}

TEST_F(FileAssociationTest, UnregisterRemovesOnlyWhatWasAdded)
{
    // Another program was the default; other types and groups must survive byte for byte.
    const QByteArray list = "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                            "[Default Applications]\napplication/gpx+xml=viking.desktop;\n"
                            "image/png=eog.desktop;\n";
    writeFile("config/mimeapps.list", list);
    writeFile("data/applications/other.desktop", "[Desktop Entry]\nName=Other\n");
    const Snapshot before = snapshot();

    registerProgram(program);
    // Our entry goes in front of the previous default instead of replacing it. That keeps
    // viking.desktop in the list, so unregistering can return to it by removing one name.
    EXPECT_TRUE(readFile("config/mimeapps.list")
                    .contains("application/gpx+xml=wayquill-editor.desktop;viking.desktop;\n"));
    unregister();

    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(isRegisteredFor(program, folders));
}

TEST_F(FileAssociationTest, UnregisterRestoresAListWithoutTheGroupOrFinalLineBreak)
{
    // Neither list has a [Default Applications] group, so registering has to add one and
    // unregistering has to remove it again. The first list also lacks the final line break, which
    // must not appear as a leftover.
    for (const QByteArray& list : {QByteArray("[Added Associations]\ntext/plain=gedit.desktop;"),
                                   QByteArray("[Added Associations]\ntext/plain=gedit.desktop;\n")}) {
        writeFile("config/mimeapps.list", list);
        registerProgram(program);
        unregister();
        EXPECT_EQ(readFile("config/mimeapps.list"), list);
    }
}

TEST_F(FileAssociationTest, UnregisterWithNothingRegisteredChangesNothing)
{
    writeFile("config/mimeapps.list", "[Default Applications]\napplication/gpx+xml=viking.desktop;\n");
    const Snapshot before = snapshot();
    unregister();
    EXPECT_EQ(snapshot(), before);
    // With nothing removed there is no database to refresh, so no tool may run.
    EXPECT_TRUE(toolCalls.isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FileAssociationTest, ExtensionWithDot)
{
    // A dot is fatal when registering: the message comes first, then the end of the program, which
    // arrives here as an exception.
    EXPECT_THROW(RegisterExtension(ui, QStringLiteral(".gpx"), program, kGpxFileType, folders,
                                   recordTool),
                 test::ProgramEnded);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.lastMessage(),
              (Message{QStringLiteral("Wayquill Editor"), MessageIcon::Critical, MessageButtons::Ok,
                       QStringLiteral("Extension has . in it. Remove and try again. - FATAL INTERNAL ERROR")}));

    registerProgram(program);
    const Snapshot registered = snapshot();
    // Unregistering with a dot only shows a message and returns. The valid registration made just
    // before must still be there, so the dot is not quietly stripped.
    UnregisterExtension(ui, QStringLiteral(".gpx"), kGpxFileType, folders, recordTool);
    EXPECT_EQ(ui.lastMessage(),
              (Message{QStringLiteral("Wayquill Editor"), MessageIcon::None, MessageButtons::Ok,
                       QStringLiteral("Extension has . in it. Remove and try again.")}));
    EXPECT_EQ(snapshot(), registered);
}

// Two layers of escaping meet here. Inside the quotes a double quote, backtick, dollar sign or
// backslash gets a backslash, and then each backslash is doubled because the value is a desktop
// entry string. So one backslash in the path becomes four in the file, and a dollar sign gets two
// in front of it. A percent sign is doubled, as a single one would start a field code.
TEST(DesktopExecQuoting, QuotesAndSplitsBackByTheDesktopEntryRules)
{
    struct Case {
        QString argument;
        QString written;
    };
    const Case cases[] = {
        {"/usr/bin/wayquill", "\"/usr/bin/wayquill\""},
        {"/opt/My Apps/wayquill", "\"/opt/My Apps/wayquill\""},
        {"/opt/a\"b`c$d/x", "\"/opt/a\\\\\"b\\\\`c\\\\$d/x\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%/x", "\"/opt/100%%/x\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteExecArgument(c.argument), c.written) << c.argument.toStdString();
        // The way back must give the original argument. The file name replaces %f after the line
        // has been split, so its blank doesn't break it into two arguments.
        const auto split = splitExecLine(c.written + QStringLiteral(" %f REFORMAT"));
        ASSERT_TRUE(split);
        EXPECT_EQ(expandExecArguments(*split, QStringLiteral("/home/a b/x.gpx")),
                  (QStringList{c.argument, QStringLiteral("/home/a b/x.gpx"), QStringLiteral("REFORMAT")}));
    }
    // A quote that is never closed gives no result rather than a partial list.
    EXPECT_FALSE(splitExecLine(QStringLiteral("\"/opt/open quote %f")));
}

// A stand-in program in a folder with blanks and shell characters reports the arguments it
// receives when started from the registered command lines.
TEST_F(FileAssociationTest, RegisteredCommandsPassTheFileAndTheMode)
{
    // A shell would split this name at the blanks and expand $HOME and the backticks, so the stub
    // is found only if the path survives literally.
    const QString folder = path("Program Files $HOME `x`");
    QDir().mkpath(folder);
    const QString stub = QDir(folder).filePath(QStringLiteral("way quill"));
    // Printing each argument in brackets on its own line makes the argument boundaries visible in
    // the output.
    writeFile(QDir(root.path()).relativeFilePath(stub), "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n");
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    registerProgram(stub);

    const QString text = QString::fromUtf8(readFile("data/applications/wayquill-editor.desktop"));
    const QString gpx = path("My Files/trip 1.gpx");
    // Goes from the entry text to a running process as a launcher would: read Exec from the group,
    // split it, put in the file, start the first part with the rest as arguments. ASSERT macros
    // can't be used in a lambda that returns a value, so value_or and value(0) supply empty
    // fallbacks when a step fails.
    const auto run = [&](const QString& group) {
        const auto exec = desktopEntryValue(text, group, QStringLiteral("Exec"));
        EXPECT_TRUE(exec);
        const auto split = splitExecLine(exec.value_or(QString()));
        EXPECT_TRUE(split);
        const QStringList arguments = expandExecArguments(split.value_or(QStringList{}), gpx);
        QProcess process;
        process.start(arguments.value(0), arguments.mid(1));
        EXPECT_TRUE(process.waitForFinished(10000)) << group.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    EXPECT_EQ(run(QStringLiteral("Desktop Entry")), "[" + gpx + "]\n");
    EXPECT_EQ(run(QStringLiteral("Desktop Action Reformat")), "[" + gpx + "]\n[REFORMAT]\n");
    EXPECT_EQ(run(QStringLiteral("Desktop Action Unformat")), "[" + gpx + "]\n[UNFORMAT]\n");
    EXPECT_TRUE(isRegisteredFor(stub, folders));
}

// What the desktop opens a KML file with, for the reason given when it opened none.
const QString kKmlType = QStringLiteral("application/vnd.google-earth.kml+xml");

TEST_F(FileAssociationTest, AProgramCountsWhenAnEntryListsTheTypeOrAMimeAppsListNamesAnExistingEntry)
{
    // The type must stand as a whole item in MimeType inside the [Desktop Entry] group. It may be
    // one of several, with or without the final semicolon, and the file may lie in a subfolder.
    // Hidden=true, a merely similar type, or the key in an action group does not count.
    const struct {
        const char* file;
        QByteArray text;
        bool registered;
    } cases[] = {
        {nullptr, {}, false},
        {"system/applications/earth.desktop", "[Desktop Entry]\nType=Application\nExec=earth %f\n"
                                              "MimeType=application/gpx+xml;application/vnd.google-earth.kml+xml;\n",
         true},
        // In a subfolder, and in the user's own folder.
        {"system/applications/vendor/earth.desktop", "[Desktop Entry]\nMimeType=application/vnd.google-earth.kml+xml\n",
         true},
        {"data/applications/earth.desktop", "[Desktop Entry]\nMimeType=application/vnd.google-earth.kml+xml;\n", true},
        {"system/applications/earth.desktop",
         "[Desktop Entry]\nHidden=true\nMimeType=application/vnd.google-earth.kml+xml;\n", false},
        {"system/applications/earth.desktop", "[Desktop Entry]\nMimeType=application/vnd.google-earth.kmz;\n", false},
        {"system/applications/earth.desktop", "[Desktop Action Open]\nMimeType=application/vnd.google-earth.kml+xml;\n",
         false},
    };
    for (const auto& c : cases) {
        // Both trees are cleared so that an entry from the previous case can't answer for this
        // one.
        QDir(path("system")).removeRecursively();
        QDir(path("data")).removeRecursively();
        if (c.file)
            writeFile(c.file, c.text);
        EXPECT_EQ(hasApplicationFor(kKmlType, folders), c.registered) << (c.file ? c.file : "nothing") << c.text.data();
    }
}

TEST_F(FileAssociationTest, AMimeAppsListCountsOnlyForAnEntryThatIsThere)
{
    // The list names viewer.desktop before that file exists, which is not enough. The entry
    // written next has no MimeType, so it is the list that then makes the program count.
    writeFile("config/mimeapps.list", "[Default Applications]\napplication/vnd.google-earth.kml+xml=viewer.desktop;\n");
    EXPECT_FALSE(hasApplicationFor(kKmlType, folders));
    writeFile("system/applications/viewer.desktop", "[Desktop Entry]\nType=Application\nExec=viewer %f\n");
    EXPECT_TRUE(hasApplicationFor(kKmlType, folders));

    // With the first list gone, the answer has to come from the list in the applications folder,
    // this time from [Added Associations]. The viewer entry in the system folder is still there.
    QDir(path("config")).removeRecursively();
    writeFile("data/applications/mimeapps.list", "[Added Associations]\napplication/vnd.google-earth.kml+xml=viewer.desktop\n");
    EXPECT_TRUE(hasApplicationFor(kKmlType, folders));
}

TEST_F(FileAssociationTest, TheCauseSaysWhetherAProgramIsRegisteredAndWhatHelps)
{
    // The file is never created; the cause follows from its KML extension and the registered
    // entries.
    const QString file = path("tmp/Wayquill Editor.kml");
    EXPECT_EQ(viewerFailureCause(file, folders),
              "No program is registered for KML files on this desktop: install one that shows them "
              "(such as Google Earth), or show the waypoints in the Map window (Tools|Map, F5).");
    // One entry listing the type is enough to change the advice from installing a program to
    // installing the launcher.
    writeFile("system/applications/earth.desktop", "[Desktop Entry]\nMimeType=application/vnd.google-earth.kml+xml;\n");
    EXPECT_EQ(viewerFailureCause(file, folders),
              "The desktop found no launcher (xdg-open) to start the program registered for KML files: "
              "install xdg-utils, or show the waypoints in the Map window (Tools|Map, F5).");
}

} // namespace
} // namespace wq
