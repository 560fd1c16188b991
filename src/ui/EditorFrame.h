#pragma once

#include "store/WaypointRecord.h"

#include <QGroupBox>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace wq {

struct AppContext;
class ClickableLabel;
class EditorBinding;

// The right-hand side of the main window: the boxes of the current waypoint in their frames.
// Its caption is the status line. The editing rules attach to the controls reached through the
// accessors; the frame itself only lays them out and shows a waypoint as stored.
class EditorFrame : public QGroupBox {
    Q_OBJECT
public:
    // The waypoint boxes are numbered 0 to 14; there is no box 5 and no box 12.
    static constexpr int kBoxCount = 15;
    static constexpr int kPhoneBoxCount = 4;

    explicit EditorFrame(QWidget* parent = nullptr);

    // The waypoint box of that number, nullptr for the numbers without a box.
    QLineEdit* box(int index) const;
    // Phone 1, Phone 2, Fax and Email.
    QLineEdit* phoneBox(int index) const;
    QComboBox* symbolList() const { return symbolList_; }
    QToolButton* changeSymbolButton() const { return changeSymbol_; }
    // 0 enables symbol editing, 1 disables it.
    QRadioButton* symbolLock(int index) const { return symbolLock_.at(index); }
    QLabel* symbolLabel() const { return symbolLabel_; }
    QLabel* symbolEnableLabel() const { return symbolEnableLabel_; }
    QLabel* symbolDisableLabel() const { return symbolDisableLabel_; }
    // 0 locks the coordinates, 1 unlocks them.
    QRadioButton* geoLock(int index) const { return geoLock_.at(index); }
    QLabel* lockLabel() const { return lockLabel_; }
    QLabel* unlockLabel() const { return unlockLabel_; }
    QFrame* descriptionPanel() const { return descriptionPanel_; }
    QTextEdit* descriptionBox() const { return descriptionBox_; }
    ClickableLabel* descriptionCaption() const { return descriptionCaption_; }
    QPushButton* insertCoordinatesButton() const { return insertCoordinates_; }
    QToolButton* linkFileButton() const { return linkFile_; }
    QLabel* tourGuideLabel() const { return tourGuide_; }
    QPushButton* undoButton() const { return undo_; }
    QLabel* elevationUnit() const { return elevationUnit_; }
    QLabel* proximityUnit() const { return proximityUnit_; }
    QLabel* timeLabel() const { return timeLabel_; }
    QLabel* unitHint() const { return unitHint_; }
    ClickableLabel* fileNameLabel() const { return fileName_; }
    ClickableLabel* picture() const { return picture_; }

    // Puts the editing rules on the controls; the tree is where Enter in the last phone box goes.
    void attachRules(AppContext& app, QWidget* tree);
    // Nullptr until the rules are attached.
    EditorBinding* rules() const { return rules_; }

    // Fills every box from the record: as the rules show it once they are attached (the record
    // is then the current waypoint), as it is stored before.
    void showRecord(const WaypointRecord& record);
    // Validates every box and commits the current waypoint; nothing before the rules are attached.
    void validateUserInput();
    // Read-only coordinate boxes and the lock buttons and labels that go with them.
    void setCoordinatesLocked(bool locked);

    // Link box colours as &HBBGGRR; the status timer blinks the text of a missing link.
    qint32 linkBackground() const;
    qint32 linkTextColour() const;
    void setLinkColours(qint32 background, qint32 text);

private:
    QWidget* buildMiscellaneousFrame();
    QWidget* buildGeoFrame();
    QWidget* buildAddressFrame();
    QWidget* buildPhoneFrame();
    QWidget* buildProximityFrame();
    void buildDescriptionPanel();
    QLineEdit* makeBox(int index, const QString& toolTip = {});
    void fillSymbolList();
    void showStartTexts();
    void setTabOrderInReadingOrder();

    std::array<QLineEdit*, kBoxCount> boxes_{};
    std::array<QLineEdit*, kPhoneBoxCount> phones_{};
    std::array<QRadioButton*, 2> symbolLock_{};
    std::array<QRadioButton*, 2> geoLock_{};
    QComboBox* symbolList_ = nullptr;
    QToolButton* changeSymbol_ = nullptr;
    QLabel* symbolLabel_ = nullptr;
    QLabel* symbolEnableLabel_ = nullptr;
    QLabel* symbolDisableLabel_ = nullptr;
    QLabel* lockLabel_ = nullptr;
    QLabel* unlockLabel_ = nullptr;
    QFrame* descriptionPanel_ = nullptr;
    QTextEdit* descriptionBox_ = nullptr;
    ClickableLabel* descriptionCaption_ = nullptr;
    QPushButton* insertCoordinates_ = nullptr;
    QToolButton* linkFile_ = nullptr;
    QLabel* tourGuide_ = nullptr;
    QPushButton* undo_ = nullptr;
    QLabel* elevationUnit_ = nullptr;
    QLabel* proximityUnit_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLabel* unitHint_ = nullptr;
    ClickableLabel* fileName_ = nullptr;
    ClickableLabel* picture_ = nullptr;
    EditorBinding* rules_ = nullptr;
};

// Light grey with magenta text, the look of every waypoint box.
void paintBox(QWidget* box, qint32 background, qint32 text);

} // namespace wq
