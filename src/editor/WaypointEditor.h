#pragma once

#include "context/AppContext.h"
#include "editor/EditorWidgets.h"

namespace wq {

// The rules of the waypoint editor: showing the current waypoint in the boxes, the key filters,
// validating each box into the working copy `CurrentWaypoint`, committing it, the description,
// link and phone boxes, UNDO and the symbol and coordinate locks. The widgets forward their
// events here and carry out what the rules decide through EditorWidgets.
class WaypointEditor {
public:
    WaypointEditor(AppContext& app, EditorWidgets& widgets);

    // The editor side of showing the current waypoint: fills every control from `CurrentWaypoint`.
    void show();

    // Key typed into a box (a character code or a KeyCode); false when it is discarded.
    bool keyPress(int box, int key);
    // Change of any box, phone box or the description box.
    void boxChanged();
    void boxGotFocus(int box);
    // Validates a box into `CurrentWaypoint`; true asks to keep the focus in the box (Cancel).
    bool validateBox(int box);
    // Validates every box and commits `CurrentWaypoint` into the store.
    void validateUserInput();
    // A new position typed into the latitude and longitude boxes in their six-decimal form and
    // validated as when the boxes are left: the document is changed, and UNDO takes it back.
    void typeCoordinates(double latitude, double longitude);
    void showTimeAtSpeed();

    void validateDescription();
    void toggleDescriptionFrame();
    bool descriptionFrameOpen() const { return descriptionOpen_; }
    void insertCoordinateBlock();

    void chooseLinkFile();

    bool phoneKeyPress(int phone, int key);
    void validatePhone(int phone);

    // UNDO button and Esc.
    void undo();

    void chooseSymbol();
    void symbolLockClicked(int index);
    void geoLockClicked(int index);

    // Click on the file-name label.
    void reportFileName();

private:
    void showNumberBoxes();
    void showLink();
    void markLink(bool exists);
    void enable(EditorControl control, bool on) { widgets_.setControlEnabled(control, on); }

    bool validateCoordinate(int box);
    void validateElevation();
    void validateProximity();
    void validateSpeed();
    bool validateName();
    void validateLink();
    void renameTo(const QString& newName);

    void openDescriptionFrame();
    void closeDescriptionFrame();
    void enableSymbolEditing();
    void disableSymbolEditing();

    bool metric() const { return app_.settings.MetricMode; }
    QChar decimalSymbol() const { return app_.decimalSymbol; }

    AppContext& app_;
    EditorWidgets& widgets_;
    bool descriptionOpen_ = false;
    bool coordinateBlockAllowed_ = false;
};

} // namespace wq
