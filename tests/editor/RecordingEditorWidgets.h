/*
 * Implements the EditorWidgets interface on plain public members, so that WaypointEditor can run
 * without a window. A test writes the members to act as the user and reads them to see what the
 * editor did. Most setters overwrite the last value, while frame heights, focus moves and
 * whole-text selections are kept as lists in the order of the calls. Setting a value sets off no
 * event, so a test has to call the editor's validation or key methods itself.
 */
#pragma once

#include "editor/EditorWidgets.h"

#include <QList>
#include <QMap>
#include <vector>

namespace wq::test {

// Editor widgets as plain values, remembering what the rules did to them.
class RecordingEditorWidgets : public EditorWidgets {
public:
    // Keyed by box number. A box that was never set reads as empty text, so a test fills only the
    // boxes it cares about.
    QMap<int, QString> boxes;
    QString phones[Box::PhoneCount];
    QString description;
    QString descriptionCaption;
    bool descriptionFrameVisible = false;
    // Holds every height in turn, so that the steps of the sliding frame can be counted.
    QList<int> frameHeights;
    QString linkToolTip;
    qint32 linkBackground = 0;
    qint32 linkText = 0;
    bool tourGuideVisible = false;
    UnitLabels units;
    QString timeCaption;
    bool timeVisible = false;
    int symbolIndex = -1;
    // What the test has picked in the symbol list. It is not tied to symbolIndex: setting the
    // index leaves this text alone.
    QString symbol;
    // Contains only the controls that the editor has switched, so an empty map proves that it
    // touched none. Reading a missing control with [] gives false and adds it.
    QMap<EditorControl, bool> enabled;
    bool coordinatesEditable = false;
    // Set by the test, as the interface only lets the editor read it.
    bool frameEnabled = true;
    std::vector<FocusTarget> focusMoves;
    QList<int> wholeTextSelected;

    QString boxText(int box) const override { return boxes.value(box); }
    void setBoxText(int box, const QString& text) override { boxes[box] = text; }
    // There is no range check: phone must lie between 0 and Box::PhoneCount - 1.
    QString phoneText(int phone) const override { return phones[phone]; }
    void setPhoneText(int phone, const QString& text) override { phones[phone] = text; }
    QString descriptionText() const override { return description; }
    void setDescriptionText(const QString& text) override { description = text; }
    void setDescriptionCaption(const QString& caption) override { descriptionCaption = caption; }
    void setDescriptionFrameVisible(bool visible) override { descriptionFrameVisible = visible; }
    void setDescriptionFrameGeometry(int, int heightTwips) override { frameHeights << heightTwips; }
    void setLinkToolTip(const QString& text) override { linkToolTip = text; }
    void setLinkColours(qint32 background, qint32 text) override
    {
        linkBackground = background;
        linkText = text;
    }
    void setTourGuideVisible(bool visible) override { tourGuideVisible = visible; }
    void setUnitLabels(const UnitLabels& labels) override { units = labels; }
    void setTimeLabel(const QString& caption, bool visible) override
    {
        timeCaption = caption;
        timeVisible = visible;
    }
    void setSymbolIndex(int index) override { symbolIndex = index; }
    QString symbolText() const override { return symbol; }
    void setControlEnabled(EditorControl control, bool on) override { enabled[control] = on; }
    void setCoordinatesEditable(bool editable) override { coordinatesEditable = editable; }
    bool editorEnabled() const override { return frameEnabled; }
    void selectWholeBoxText(int box) override { wholeTextSelected << box; }
    // Only notes the target. No box loses the focus, so a move does not validate anything.
    void moveFocus(const FocusTarget& target) override { focusMoves.push_back(target); }
};

} // namespace wq::test
