#pragma once

#include "store/WaypointRecord.h"

#include <QString>
#include <optional>

namespace wq {

class WaypointStore;

// The controls that document operations switch on and off.
enum class Control {
    EditorFrame,
    Tree,
    DeleteWaypoint,
    AddWaypoint,
    Save,
    SaveAs,
    Merge,
    Export,
    GoogleEarth,
};

// What document operations do to the window: the tree, the editor, the status line and the
// loading window's progress label. The widgets implement it; unattended runs and tests may
// ignore it.
class DocumentView {
public:
    virtual ~DocumentView() = default;

    // Commits what is typed in the editor boxes into the current waypoint and the store.
    virtual void validateUserInput() {}
    // Editor side of showing the current waypoint.
    virtual void showWaypoint(const WaypointRecord&) {}
    // Refills the tree from the store, in store order or sorted by name.
    virtual void fillTree(const WaypointStore&, bool /*sorted*/) {}
    virtual void removeTreeNode(const QString& /*name*/) {}
    virtual void selectTreeNode(const QString& /*name*/) {}
    // Check boxes of the tree: a waypoint's node, and the root's summary box.
    virtual void setNodeChecked(const QString& /*name*/, bool /*checked*/) {}
    // Whether the node of that waypoint is checked; nothing without a tree.
    virtual std::optional<bool> isNodeChecked(const QString& /*name*/) const { return std::nullopt; }
    virtual void setRootChecked(bool /*checked*/) {}
    // Scrolls the first waypoint's node into view.
    virtual void scrollToFirstWaypoint() {}
    // Re-keys the node of a renamed waypoint: new text, tag and key, text in red.
    virtual void renameTreeNode(const QString& /*oldName*/, const QString& /*newName*/) {}
    virtual void updateStatus() {}
    virtual void setLoadingProgress(const QString& /*text*/) {}
    virtual void setEnabled(Control, bool) {}
    // Locks or unlocks the coordinate boxes of the editor.
    virtual void setCoordinatesLocked(bool) {}
    // The small loading window that shows the reader's progress while a file is read; the
    // window it belongs to takes no input meanwhile.
    virtual void setLoadingWindowVisible(bool) {}
    virtual void focusNameBox() {}
    // A file was opened for editing or saved: the window lists it among its recent files.
    virtual void noteRecentFile(const QString& /*path*/) {}
};

// For runs without a window.
class HeadlessDocumentView : public DocumentView {};

} // namespace wq
