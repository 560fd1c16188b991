/*
 * Answers three questions before an export writes: may it start, is the path the open document's
 * own, and may an existing file be replaced; the last one can put a question to the user.
 */
#include "formats/common/ExportDestination.h"

#include "text/TextHelpers.h"

namespace wq {

namespace {

bool refuse(AppContext& app, const QString& text)
{
    app.ui.message(MessageIcon::Warning, text);
    return false;
}

} // namespace

bool exportMayStart(AppContext& app)
{
    if (app.document.Busy) {
        app.ui.beep();
        return false;
    }
    return app.document.Loaded;
}

bool isOpenDocument(const AppContext& app, const QString& path)
{
    const QString& own = app.document.FileName;
    // An empty name or the new-document marker is not a path, so both are ruled out before the two
    // names are brought to one form and compared.
    if (own.isEmpty() || own == kNewDocumentMarker)
        return false;
    return FullStoredPath(own) == FullStoredPath(path);
}

bool mayExportTo(AppContext& app, const QString& path)
{
    const AttributesResult found = readFileAttributes(path);
    if (found.error)
        return true;
    const FileAttributes& a = found.attributes;
    if (a.readOnly)
        return refuse(app, QStringLiteral("Sorry, that file is READONLY"));
    if (a.system)
        return refuse(app, QStringLiteral("Sorry, that is a SYSTEM file"));
    // No return here: a hidden file still meets the directory check and the overwrite question.
    if (a.hidden)
        app.ui.message(MessageIcon::Warning, QStringLiteral("That is a HIDDEN file - uh?..."),
                       MessageButtons::Ok, QStringLiteral("WayquillEditor"));
    if (a.directory)
        return refuse(app, QStringLiteral("Sorry, that is a DIRECTORY, not a file"));
    return app.ui.message(MessageIcon::Question, QStringLiteral("Overwrite existing file?"),
                          MessageButtons::YesNo)
        == Answer::Yes;
}

} // namespace wq
