#pragma once

#include "app/GpiCollectionExport.h"
#include "ui/GpiOptionRows.h"

#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace wq {

// Asks which files make a collection (a folder, or several files) and lists the categories they
// become, each with its icon and count of waypoints, so that the user sees what will be written;
// then the collection's name, the unit of the speeds, the alerts and the code page.
class CollectionExportDialog : public QDialog {
    Q_OBJECT
public:
    CollectionExportDialog(GpiCollectionProposal proposal, QWidget* parent = nullptr);

    // What was chosen, the collection handed over; empty until a collection has been read.
    std::optional<GpiCollectionChoice> takeChoice();

    // Reads the folder's files, or the files, as the buttons do; false when they cannot be.
    bool chooseFolder(const QString& folder);
    bool chooseFiles(const QStringList& files);

    // Where the folder and the files come from: file dialogs, unless a test puts in its own.
    std::function<QString()> askFolder;
    std::function<QStringList()> askFiles;

    QLabel* sourceLabel() const { return source_; }
    QPushButton* folderButton() const { return folderButton_; }
    QPushButton* filesButton() const { return filesButton_; }
    QLineEdit* nameEdit() const { return name_; }
    QTableWidget* categoryTable() const { return table_; }
    QCheckBox* alertsBox() const { return options_.alerts; }
    QComboBox* speedUnitBox() const { return options_.speedUnit; }
    QComboBox* codePageBox() const { return options_.codePage; }
    QLabel* automaticCodePageLabel() const { return options_.automaticLabel; }
    QDialogButtonBox* buttons() const { return buttons_; }

private:
    bool take(const QStringList& paths, const QString& shown);
    void fillTable();
    void takeCategoryName(int row);
    void update();

    GpiCollectionProposal proposal_;
    std::optional<GpiCollection> collection_;
    QLabel* source_ = nullptr;
    QPushButton* folderButton_ = nullptr;
    QPushButton* filesButton_ = nullptr;
    QLineEdit* name_ = nullptr;
    QTableWidget* table_ = nullptr;
    GpiOptionRows options_;
    QDialogButtonBox* buttons_ = nullptr;
};

// Shows the dialog modally; empty when cancelled.
std::optional<GpiCollectionChoice> askGpiCollection(const GpiCollectionProposal& proposal, QWidget* parent);

} // namespace wq
