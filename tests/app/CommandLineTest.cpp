/*
 * Checks how an argument list turns into a mode and a path, and what the terminal interface prints
 * and answers when no one can be asked. Most parsing cases are rows of a table, judged from the
 * text alone. The dash-named file needs a real file in the current folder, so that test changes
 * the folder for a moment. The interface writes to a temporary stream, which is read back and
 * compared byte for byte.
 */
#include "app/CommandLine.h"
#include "app/TerminalUserInterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace wq {

// The mode word counts in the last place, in any case, and with a path before it: "REFORMAT" alone
// is a path, and so is one followed by "x". What remains is joined with single spaces, so an
// unquoted path with a space in it comes out whole.
TEST(CommandLine, TheModeWordIsASeparateLastArgument)
{
    using M = CommandLineMode;
    // A known option outranks an unknown one ("-V", "-x" gives Version), and help outranks
    // version. For an unknown option the path field carries the option itself.
    const struct {
        QStringList arguments;
        M mode;
        const char* path;
    } cases[] = {
        {{}, M::None, ""},
        {{""}, M::None, ""},
        {{"/srv/a.gpx"}, M::Edit, "/srv/a.gpx"},
        {{"/srv/a.gpx", "REFORMAT"}, M::Reformat, "/srv/a.gpx"},
        {{"/srv/a.gpx", "unformat"}, M::Unformat, "/srv/a.gpx"},
        {{"/srv/a.gpx", "ReFormat"}, M::Reformat, "/srv/a.gpx"},
        {{"/srv/reformatted/a.gpx"}, M::Edit, "/srv/reformatted/a.gpx"},
        {{"REFORMAT"}, M::Edit, "REFORMAT"},
        {{"/srv/My", "Maps/a.gpx", "UNFORMAT"}, M::Unformat, "/srv/My Maps/a.gpx"},
        {{"/srv/My", "Maps/a.gpx"}, M::Edit, "/srv/My Maps/a.gpx"},
        {{"/srv/a.gpx", "REFORMAT", "x"}, M::Edit, "/srv/a.gpx REFORMAT x"},
        {{"--help"}, M::Help, ""},
        {{"/srv/a.gpx", "--version"}, M::Version, ""},
        {{"--version", "--help"}, M::Help, ""},
        {{"--open", "/srv/a.gpx"}, M::UnknownOption, "--open"},
        {{"/srv/a.gpx", "--REFORMAT"}, M::UnknownOption, "--REFORMAT"},
        {{"-h"}, M::Help, ""},
        {{"/srv/a.gpx", "-V"}, M::Version, ""},
        {{"-V", "-x"}, M::Version, ""},
        {{"-x.gpx"}, M::UnknownOption, "-x.gpx"},
        {{"-"}, M::UnknownOption, "-"},
        {{"/srv/a.gpx", "-H"}, M::UnknownOption, "-H"},
        // After "--" nothing is an option.
        {{"--", "-h"}, M::Edit, "-h"},
        {{"--", "--help", "gpi"}, M::Gpi, "--help"},
        {{"--", "-x.gpx", "--"}, M::Edit, "-x.gpx --"},
        {{"-x", "--", "/srv/a.gpx"}, M::UnknownOption, "-x"},
        {{"--"}, M::None, ""},
    };
    for (const auto& c : cases) {
        const CommandLine parsed = parseCommandLine(c.arguments);
        // The loop goes on after a mismatch, so the joined arguments tell which row failed.
        EXPECT_EQ(parsed.mode, c.mode) << c.arguments.join('|').toStdString();
        EXPECT_EQ(parsed.path, QString::fromUtf8(c.path)) << c.arguments.join('|').toStdString();
    }
}

TEST(CommandLine, AFileWhoseNameBeginsWithADashIsAFileWhenItIsThere)
{
    QTemporaryDir dir;
    // The file is looked up by its relative name, so the temporary folder has to be the current
    // one while parsing runs.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QFile file("-notes.gpx");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const CommandLine opened = parseCommandLine({"-notes.gpx", "REFORMAT"});
    const CommandLine missing = parseCommandLine({"-other.gpx"});
    // The current folder belongs to the whole process: it is put back before the checks and before
    // the temporary folder is deleted.
    QDir::setCurrent(before);
    EXPECT_EQ(opened.mode, CommandLineMode::Reformat);
    EXPECT_EQ(opened.path, "-notes.gpx");
    EXPECT_EQ(missing.mode, CommandLineMode::UnknownOption);
}

TEST(TerminalUserInterface, PrintsCaptionAndTextAndTakesTheSafeAnswer)
{
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    TerminalUserInterface ui(out);
    EXPECT_EQ(ui.message(MessageIcon::Information, "Line one\r\nLine two"), Answer::Ok);
    EXPECT_EQ(ui.message(MessageIcon::Question, "Overwrite?", MessageButtons::YesNo), Answer::No);
    EXPECT_EQ(ui.message(MessageIcon::Warning, "Continue anyway?", MessageButtons::OkCancel), Answer::Cancel);
    EXPECT_EQ(ui.message(MessageIcon::Question, "Save?", MessageButtons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(ui.inputBox("Name?", "Title", ""), std::nullopt);

    // A stream that was written to must be repositioned before it is read, and the rewind does
    // that too.
    std::rewind(out);
    QByteArray printed(4096, '\0');
    // Cut to the number of bytes read, or the zeros left of the 4096 would spoil the comparison.
    printed.resize(qsizetype(std::fread(printed.data(), 1, size_t(printed.size()), out)));
    std::fclose(out);
    EXPECT_EQ(printed, "Wayquill Editor: Line one\nLine two\n"
                       "Wayquill Editor: Overwrite?\n(no one to ask: answered No)\n"
                       "Wayquill Editor: Continue anyway?\n(no one to ask: answered Cancel)\n"
                       "Wayquill Editor: Save?\n(no one to ask: answered Cancel)\n"
                       "Title: Name?\n(no one to ask: cancelled)\n");
}

} // namespace wq
