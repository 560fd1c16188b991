/*
 * Builds the texts for help, version and an unknown option as strings and leaves printing to the
 * caller. The mode words and their help come from kModeWords, the table that the command line
 * parser searches too, so a new entry appears in the usage line and in the list without a change
 * here.
 */
#include "app/CommandLineHelp.h"

#include "app/CommandLine.h"
#include "context/Product.h"

#include <QStringList>

namespace wq {

namespace {

// Gives REFORMAT|UNFORMAT|GPI for the present table.
QString modeWordNames()
{
    QStringList words;
    for (const ModeWord& mode : kModeWords)
        words << QLatin1String(mode.word);
    return words.join(QLatin1Char('|'));
}

QString modeWordLines()
{
    QString lines;
    for (const ModeWord& mode : kModeWords) {
        QString help = QLatin1String(mode.help);
        // Later help lines start at column 14, under the first one: two blanks, the word padded to
        // 10, two blanks.
        help.replace(QLatin1Char('\n'), QLatin1String("\n              "));
        lines += QStringLiteral("  %1  %2\n").arg(QLatin1String(mode.word), -10).arg(help);
    }
    return lines;
}

} // namespace

QString usageText(const QString& settingsFile)
{
    // One arg() call with all the values replaces the markers in a single pass, so a percent sign
    // in the settings path is not taken for a marker. The statuses 0, 1 and 2 are written out in
    // the text and must be kept in step with ExitStatus by hand.
    return QStringLiteral("Usage: wayquill [--] [FILE [%1]]\n"
                          "       wayquill -h | --help | -V | --version\n"
                          "\n"
                          "%2 edits point-of-interest files for Garmin automotive GPS units.\n"
                          "\n"
                          "  FILE        a GPX, Garmin POI CSV, KML or .gpi file to open in the window\n"
                          "\n"
                          "After FILE, as a separate last argument in any letter case, a mode word works\n"
                          "on FILE without the window:\n"
                          "%3"
                          "\n"
                          "  -h, --help     print this help and end\n"
                          "  -V, --version  print the version and end\n"
                          "  --             end the options: a FILE after it may begin with \"-\"\n"
                          "\n"
                          "Any other argument that begins with \"-\" and names no existing file is\n"
                          "an unknown option.\n"
                          "\n"
                          "Exit status:\n"
                          "  0   the window was closed, or the mode word's file was written\n"
                          "  1   the file was refused or could not be opened, a question was answered No,\n"
                          "      or the window found no display\n"
                          "  2   writing failed; the file is as it was\n"
                          "  %4  the command line was not understood\n"
                          "\n"
                          "Settings: %5\n")
        .arg(modeWordNames(), kProductName, modeWordLines(), QString::number(kExitUsage), settingsFile);
}

QString versionText()
{
    return kProductName + QLatin1Char(' ') + productVersion() + QLatin1Char('\n');
}

QString unknownOptionText(const QString& option)
{
    return QStringLiteral("wayquill: unknown option '%1'\n"
                          "Try 'wayquill --help' for more information.\n")
        .arg(option);
}

} // namespace wq
