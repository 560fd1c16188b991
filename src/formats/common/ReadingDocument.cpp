#include "formats/common/ReadingDocument.h"

#include "context/Product.h"
#include "context/WaypointOperations.h"

namespace wq {

QString overflowMessage()
{
    return QStringLiteral("OVERFLOW - there is currently a limit of 32767 Waypoints .. email ")
           + kProductContactAddress;
}

void setReadingControlsEnabled(DocumentView& view, bool on)
{
    for (Control control : {Control::EditorFrame, Control::Tree, Control::DeleteWaypoint,
                            Control::AddWaypoint, Control::Save, Control::SaveAs, Control::Merge,
                            Control::Export, Control::GoogleEarth})
        view.setEnabled(control, on);
}

void emptyStore(AppContext& app)
{
    app.store.clear();
    DocumentState& doc = app.document;
    doc.WaypointCount = 0;
    doc.CurrentIndex = 0;
    doc.SelectedCount = 0;
}

void forgetFile(DocumentState& doc)
{
    doc.Loaded = false;
    doc.FileName.clear();
    doc.ReadOnly = false;
}

void settleAfterFailure(AppContext& app, bool rebuildEmptyTree)
{
    if (app.document.Merging) {
        BuildTree(app, false);
        return;
    }
    emptyStore(app);
    forgetFile(app.document);
    if (rebuildEmptyTree)
        BuildTree(app, false);
    else
        app.view.setEnabled(Control::Merge, false);
}

} // namespace wq
