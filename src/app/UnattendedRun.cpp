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
    written += other.written;
    duplicatesNotSelected += other.duplicatesNotSelected;
    otherNotSelected += other.otherNotSelected;
    selectedNotWritten += other.selectedNotWritten;
    return *this;
}

WaypointTally tallyOf(const WaypointStore& store, bool wrote)
{
    WaypointTally tally;
    store.forEach([&](const WaypointRecord& w) {
        ++tally.read;
        if (!w.Selected)
            ++(w.NodeColour == kColourGrey ? tally.duplicatesNotSelected : tally.otherNotSelected);
        else
            ++(wrote ? tally.written : tally.selectedNotWritten);
    });
    return tally;
}

QString tallyText(const WaypointTally& tally)
{
    const int leftOut = tally.read - tally.written;
    QString text = counted(tally.read, QStringLiteral("waypoint")) + QStringLiteral(" read, ")
                   + countOrNone(tally.written) + QStringLiteral(" written, ") + countOrNone(leftOut)
                   + QStringLiteral(" left out");
    if (leftOut == 0)
        return text + QLatin1Char('.');
    text += QLatin1Char(':');
    if (tally.duplicatesNotSelected > 0)
        text += kCrLf + counted(tally.duplicatesNotSelected, QStringLiteral("renamed duplicate"))
                + QStringLiteral(", not selected for output");
    if (tally.otherNotSelected > 0)
        text += kCrLf + QString::number(tally.otherNotSelected) + QStringLiteral(" not selected for output");
    if (tally.selectedNotWritten > 0)
        text += kCrLf + QString::number(tally.selectedNotWritten)
                + QStringLiteral(" selected for output, but nothing was written");
    if (tally.duplicatesNotSelected > 0)
        text += kCrLf + kCrLf
                + QStringLiteral("To write them all, set FlagDuplicates=False in the [Options] group of ")
                + NativeSettingsStorage::location() + QStringLiteral(" (in the window: Tools|Options, \"")
                + kFlagDuplicatesCaption + QStringLiteral("\"): renamed duplicates then stay selected.");
    return text;
}

void endUnattendedRun(AppContext& app, int status, const WaypointTally& tally, const QString& lead)
{
    const QString text = tallyText(tally);
    app.ui.message(MessageIcon::Information, lead.isEmpty() ? text : lead + kCrLf + kCrLf + text);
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
    app.ui.message(MessageIcon::Critical, kCrLf + kNoWaypointsRecognised);
    endForFileNotOpened(app, path);
}

} // namespace wq
