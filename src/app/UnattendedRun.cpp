/*
 * Counts what became of the waypoints of a run, words the result and ends the program with it. A
 * tally is taken from a store, can be added to others when several files are read, and is turned
 * into text only at the end. The exit status decides whether the selected waypoints count as
 * written. The two functions for failed input show their message and end with the refusal status
 * instead.
 */
#include "app/UnattendedRun.h"

#include "app/CommandLine.h"
#include "context/Settings.h"
#include "formats/common/ReadingDocument.h"
#include "text/NumberText.h"

namespace wq {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString counted(int count, const QString& noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + PluralSuffix(count, false);
}

QString countOrNone(int count)
{
    return count == 0 ? QStringLiteral("none") : QString::number(count);
}

} // namespace

WaypointTally& WaypointTally::operator+=(const WaypointTally& other)
{
    read += other.read;
    selected += other.selected;
    duplicatesNotSelected += other.duplicatesNotSelected;
    otherNotSelected += other.otherNotSelected;
    return *this;
}

// Each record lands in exactly one of three counts, so read equals their sum. Selection is tested
// first: a grey record that is selected counts as selected, not as a duplicate.
WaypointTally tallyOf(const WaypointStore& store)
{
    WaypointTally tally;
    store.forEach([&](const WaypointRecord& w) {
        ++tally.read;
        if (w.Selected)
            ++tally.selected;
        else
            ++(w.NodeColour == kColourGrey ? tally.duplicatesNotSelected : tally.otherNotSelected);
    });
    return tally;
}

QString tallyText(const WaypointTally& tally, bool wrote)
{
    // With 10 read, 7 selected, 2 duplicates and 1 other unselected, a writing run reports 7
    // written and 3 left out. One that wrote nothing reports none written and 10 left out, and the
    // 7 get a line of their own below.
    const int written = wrote ? tally.selected : 0;
    const int leftOut = tally.read - written;
    QString text = counted(tally.read, QStringLiteral("waypoint")) + QStringLiteral(" read, ")
                   + countOrNone(written) + QStringLiteral(" written, ") + countOrNone(leftOut)
                   + QStringLiteral(" left out");
    // Nothing left out needs no reasons, so the sentence ends here; otherwise a colon leads into
    // one line per reason that applies.
    if (leftOut == 0)
        return text + QLatin1Char('.');
    text += QLatin1Char(':');
    if (tally.duplicatesNotSelected > 0)
        text += kCrLf + counted(tally.duplicatesNotSelected, QStringLiteral("renamed duplicate"))
                + QStringLiteral(", not selected for output");
    if (tally.otherNotSelected > 0)
        text += kCrLf + QString::number(tally.otherNotSelected) + QStringLiteral(" not selected for output");
    if (!wrote && tally.selected > 0)
        text += kCrLf + QString::number(tally.selected) + QStringLiteral(" selected for output, but nothing was written");
    // Set off by a blank line, since this is advice and not another reason in the list.
    if (tally.duplicatesNotSelected > 0)
        text += kCrLf + kCrLf
                + QStringLiteral("To write them all, set FlagDuplicates=False in the [Options] group of ")
                + NativeSettingsStorage::location() + QStringLiteral(" (in the window: Tools|Options, \"")
                + kFlagDuplicatesCaption + QStringLiteral("\"): renamed duplicates then stay selected.");
    return text;
}

void endUnattendedRun(AppContext& app, int status, const WaypointTally& tally, const QString& lead)
{
    const QString text = tally.read > 0 ? tallyText(tally, status == kExitWritten) : QString();
    // The blank line between lead and tally appears only when both have text; with one of them
    // empty the other stands alone.
    const QString parts = lead.isEmpty() || text.isEmpty() ? lead + text : lead + kCrLf + kCrLf + text;
    // With no lead and nothing read the run ends without a message.
    if (!parts.isEmpty())
        app.ui.message(MessageIcon::Information, parts);
    app.ui.endProgram(status);
}

void endForFileNotOpened(AppContext& app, const QString& path)
{
    app.ui.message(MessageIcon::Information,
                   QStringLiteral("Error opening file specified on command line.") + kCrLf + path);
    app.ui.endProgram(kExitRefused);
}

void endUnlessWaypointsWereRead(AppContext& app, const QString& path)
{
    if (!app.store.isEmpty())
        return;
    // Two messages follow one another: what was wrong with the contents, then the opening error
    // with the path, which also ends the program.
    app.ui.message(MessageIcon::Critical, kCrLf + kNoWaypointsRecognised);
    endForFileNotOpened(app, path);
}

} // namespace wq
