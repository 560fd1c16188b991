#pragma once

#include "editor/FieldRules.h"

#include <QString>

namespace wq {

// Colours of the editor, as &HBBGGRR.
inline constexpr qint32 kColourMagenta = 0xFF00FF;
inline constexpr qint32 kColourLightGrey = 0xE0E0E0;
inline constexpr qint32 kColourLightYellow = 0xC0FFFF;

// Editor controls that the rules switch on and off.
enum class EditorControl {
    InsertCoordinates, // "INS"
    Undo,
    SymbolLabel,
    SymbolList,
    ChangeSymbol,
    EnableSymbolLabel,
    DisableSymbolLabel,
    UnlockLabel,
    LockLabel,
};

// What the editor rules do to the editor's widgets. The editor frame implements it; tests record it.
class EditorWidgets {
public:
    virtual ~EditorWidgets() = default;

    virtual QString boxText(int box) const = 0;
    virtual void setBoxText(int box, const QString& text) = 0;
    virtual QString phoneText(int phone) const = 0;
    virtual void setPhoneText(int phone, const QString& text) = 0;
    virtual QString descriptionText() const = 0;
    virtual void setDescriptionText(const QString& text) = 0;

    virtual void setDescriptionCaption(const QString& caption) = 0;
    virtual void setDescriptionFrameVisible(bool visible) = 0;
    // Twips, as the sliding animation steps them.
    virtual void setDescriptionFrameGeometry(int topTwips, int heightTwips) = 0;

    virtual void setLinkToolTip(const QString& text) = 0;
    virtual void setLinkColours(qint32 background, qint32 text) = 0;
    virtual void setTourGuideVisible(bool visible) = 0;

    virtual void setUnitLabels(const UnitLabels& labels) = 0;
    // The time-at-speed label; hidden when `visible` is false.
    virtual void setTimeLabel(const QString& caption, bool visible) = 0;

    // The symbol list holds the symbol names in list order.
    virtual void setSymbolIndex(int index) = 0;
    virtual QString symbolText() const = 0;

    virtual void setControlEnabled(EditorControl control, bool enabled) = 0;
    virtual void setCoordinatesEditable(bool editable) = 0;
    virtual bool editorEnabled() const = 0;

    // Whole text selected, caret at the start.
    virtual void selectWholeBoxText(int box) = 0;
    virtual void moveFocus(const FocusTarget& target) = 0;
};

} // namespace wq
