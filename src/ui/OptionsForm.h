#pragma once

#include "options/OptionsModel.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace wq {

struct AppContext;
class FileAssociation;
class FramePlacement;
class SettingsStorage;

// The options dialog: the controls mirror an OptionsModel, which holds the rules.
class OptionsForm : public QDialog {
    Q_OBJECT

public:
    OptionsForm(AppContext& app, SettingsStorage& storage, FileAssociation& association,
                bool associationAvailable, QWidget* parent = nullptr);

    const OptionsModel& model() const { return model_; }
    // Centres the dialog's frame at the dialog's natural size on a screen whose free area is
    // `available`, or makes it as large as fits there, the options then scrolling above OK and
    // Cancel. Done when it is shown, and once more when the window manager tells its frame; the
    // user may resize it afterwards, the help pane taking the room.
    void placeOnScreen(const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QLayout* buildLeftColumn();
    void connectControls();
    void watch(QWidget* widget, OptionsControl control);
    void sync();
    void showHelp(const QString& text);

    OptionsModel model_;
    FramePlacement* placement_ = nullptr;
    std::array<QCheckBox*, kOptionCheckCount> Check1{};
    std::array<QLabel*, 3> Label1{};
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtCustomPhoneSearch = nullptr;
    QLineEdit* txtFrontScreenString = nullptr;
    QComboBox* ComboDeviceType = nullptr;
    QComboBox* ComboPostCode = nullptr;
    QToolButton* btnChangeDevice = nullptr;
    QCheckBox* chkAssociate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* CancelButton = nullptr;
    QTextEdit* txtHelpText = nullptr;
    QString shownHelp_;
    QHash<QObject*, OptionsControl> watched_;
};

// The program's icon, for the main window, the About box and the options dialog.
QIcon programIcon();

// The Options command: shows the dialog modally over `parent`, storing into the per-user settings
// and associating the running program. True when it was closed with OK.
bool showOptionsDialog(AppContext& app, QWidget* parent);

// Start-up: shows the dialog once per program version, before the association is made available,
// and records that it has been shown.
void showOptionsOnFirstRun(AppContext& app, SettingsStorage& storage, QWidget* parent);

} // namespace wq
