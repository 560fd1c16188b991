#pragma once

#include "editor/EditorWidgets.h"
#include "editor/WaypointEditor.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace wq {

struct AppContext;
class EditorFrame;

// Connects the editor frame's controls to the editor rules: key filtering, validation when the
// focus leaves a box (keeping it there on refusal), the sliding description panel, the locks,
// UNDO on Esc and the link dialog.
class EditorBinding : public QObject, public EditorWidgets {
    Q_OBJECT
public:
    EditorBinding(AppContext& app, EditorFrame& frame, QWidget* tree);

    WaypointEditor& rules() { return rules_; }

    // EditorWidgets
    QString boxText(int box) const override;
    void setBoxText(int box, const QString& text) override;
    QString phoneText(int phone) const override;
    void setPhoneText(int phone, const QString& text) override;
    QString descriptionText() const override;
    void setDescriptionText(const QString& text) override;
    void setDescriptionCaption(const QString& caption) override;
    void setDescriptionFrameVisible(bool visible) override;
    void setDescriptionFrameGeometry(int topTwips, int heightTwips) override;
    void setLinkToolTip(const QString& text) override;
    void setLinkColours(qint32 background, qint32 text) override;
    void setTourGuideVisible(bool visible) override;
    void setUnitLabels(const UnitLabels& labels) override;
    void setTimeLabel(const QString& caption, bool visible) override;
    void setSymbolIndex(int index) override;
    QString symbolText() const override;
    void setControlEnabled(EditorControl control, bool enabled) override;
    void setCoordinatesEditable(bool editable) override;
    bool editorEnabled() const override;
    void selectWholeBoxText(int box) override;
    void moveFocus(const FocusTarget& target) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    bool boxEvent(int box, QEvent* event);
    bool phoneEvent(int phone, QEvent* event);
    // Validation on leaving a control runs unless the window itself lost the focus or the
    // rules are moving it.
    bool validatesOnFocusOut(QEvent* event) const;
    void keepFocus(QWidget* widget);
    void toggleDescription();
    int boxIndexOf(QObject* object) const;
    int phoneIndexOf(QObject* object) const;

    EditorFrame& frame_;
    QPointer<QWidget> tree_;
    WaypointEditor rules_;
    QString descriptionShown_;
    bool movingFocus_ = false;
};

// The editor's key code of a key event: a character, Backspace, Enter or an editing key;
// -1 for keys that type nothing (arrows, Delete, Tab, Esc) and pass untouched.
int editorKeyCode(const QKeyEvent& event);

} // namespace wq
