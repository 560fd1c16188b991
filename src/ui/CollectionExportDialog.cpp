/*
 * Lets the user pick a folder or several files, has them read into a collection, lists its
 * categories in a table and hands the result over together with the chosen options. Both buttons
 * end in take(), which replaces the held collection only after a successful read and then
 * refreshes the name, the alerts and the table. Edits of the names and of the code page end in
 * update(), which also decides whether OK can be pressed. The table rows index the collection's
 * categories one to one, so the two must change together. takeChoice() moves the collection out
 * and is meant for the end, after the dialog has been accepted.
 */
#include "ui/CollectionExportDialog.h"

#include "ui/GpiIconImage.h"
#include "ui/OptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wq {

namespace {

// kColumns comes last so that it counts the columns. A new column goes before it and also needs a
// header label and an item in fillTable().
enum Column { kName, kIcon, kCount, kColumns };

// With 12 points held and 3 left out this gives "12 (3 left out)"; with none left out it is just
// "12".
QString countText(const CollectionCategory& category)
{
    QString text = QString::number(category.pois.size());
    if (category.leftOut > 0)
        text += QStringLiteral(" (%1 left out)").arg(category.leftOut);
    return text;
}

// The file, the waypoints left out and what the reader said.
QString rowTip(const CollectionCategory& category)
{
    QString tip = QDir::toNativeSeparators(category.sourcePath);
    if (!category.iconPath.isEmpty())
        tip += QStringLiteral("\nIcon: ") + QDir::toNativeSeparators(category.iconPath);
    if (category.leftOut > 0)
        tip += QStringLiteral("\n%1 renamed duplicates are not selected for output and are left out.")
                   .arg(category.leftOut);
    // A blank line sets each note apart, since a note may itself run over several lines of the
    // tool tip.
    for (const QString& note : category.notes)
        tip += QStringLiteral("\n\n") + note;
    return tip;
}

} // namespace

// The proposal is moved into proposal_ first, and options_ then reads its choices from there, not
// from the emptied parameter. This rests on proposal_ being declared before options_ in the class.
CollectionExportDialog::CollectionExportDialog(GpiCollectionProposal proposal, QWidget* parent)
    : QDialog(parent), proposal_(std::move(proposal)), options_(proposal_.choices, this)
{
    setObjectName(QStringLiteral("GpiCollectionForm"));
    setWindowTitle(QStringLiteral("Export Collection as Garmin POI"));
    setWindowIcon(programIcon());

    source_ = new QLabel(QStringLiteral("Choose a folder of GPX, CSV, KML and GPI files, or several files."), this);
    source_->setObjectName(QStringLiteral("lblCollectionSource"));
    source_->setWordWrap(true);
    folderButton_ = new QPushButton(QStringLiteral("Folder..."), this);
    folderButton_->setObjectName(QStringLiteral("btnCollectionFolder"));
    filesButton_ = new QPushButton(QStringLiteral("Files..."), this);
    filesButton_->setObjectName(QStringLiteral("btnCollectionFiles"));
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(source_, 1);
    sourceRow->addWidget(folderButton_);
    sourceRow->addWidget(filesButton_);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtCollectionName"));
    name_->setToolTip(QStringLiteral("The unit lists the collection's points under this name"));

    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName(QStringLiteral("tblCategories"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Category"), QStringLiteral("Icon"), QStringLiteral("Waypoints")});
    table_->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(kIcon, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(kCount, QHeaderView::ResizeToContents);
    table_->verticalHeader()->hide();
    table_->setIconSize(QSize(GpiBitmap::kMaxSide, GpiBitmap::kMaxSide));
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setMinimumHeight(160);

    // Nothing has been read yet, so there are no alerts to offer; take() calls this again with
    // what the collection holds.
    options_.allowAlerts(false, proposal_.choices.writeAlerts);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), name_);
    options_.addSpeedRows(form);
    options_.addCodePageRows(form);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sourceRow);
    layout->addWidget(table_, 1);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    resize(560, sizeHint().height());

    // The buttons call these two through the members at the moment of the click, so a replacement
    // set after construction takes effect.
    askFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Select the folder of the collection"),
                                                 proposal_.startFolder);
    };
    askFiles = [this] {
        return QFileDialog::getOpenFileNames(
            this, QStringLiteral("Select the files of the collection"), proposal_.startFolder,
            QStringLiteral("All supported files (*.gpx *.csv *.kml *.gpi);;All files (*)"));
    };
    // An empty answer means the file dialog was cancelled, and then the collection shown stays.
    connect(folderButton_, &QPushButton::clicked, this, [this] {
        const QString folder = askFolder();
        if (!folder.isEmpty())
            chooseFolder(folder);
    });
    connect(filesButton_, &QPushButton::clicked, this, [this] {
        const QStringList files = askFiles();
        if (!files.isEmpty())
            chooseFiles(files);
    });
    // itemChanged also fires when code changes an item, which is why fillTable() and
    // takeCategoryName() block the table's signals while they write to it.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kName)
            takeCategoryName(item->row());
    });
    connect(name_, &QLineEdit::textChanged, this, &CollectionExportDialog::update);
    connect(options_.codePage, &QComboBox::currentIndexChanged, this, &CollectionExportDialog::update);
    // Sets the start state: without a collection, OK and the name box are disabled.
    update();
}

// The folder goes to the reader as a single path; finding the files in it is left to
// proposal_.read().
bool CollectionExportDialog::chooseFolder(const QString& folder)
{
    return take({folder}, QDir::toNativeSeparators(folder));
}

// The label shows the bare file names, such as "a.gpx, b.csv", while the full paths go to the
// reader.
bool CollectionExportDialog::chooseFiles(const QStringList& files)
{
    QStringList names;
    for (const QString& file : files)
        names << QFileInfo(file).fileName();
    return take(files, names.join(QStringLiteral(", ")));
}

// A collection that cannot be read leaves the one shown before as it was.
bool CollectionExportDialog::take(const QStringList& paths, const QString& shown)
{
    std::optional<GpiCollection> read = proposal_.read(paths);
    if (!read)
        return false;
    // Set before the name box is filled, because setText() there can already run update(), which
    // reads the collection.
    collection_ = std::move(read);
    source_->setText(shown);
    source_->setToolTip(shown);
    name_->setText(collection_->name);
    options_.allowAlerts(collection_->anyAlert(), proposal_.choices.writeAlerts);
    fillTable();
    // Called explicitly because setText() emits no textChanged when the new collection has the
    // same name as the last one.
    update();
    return true;
}

void CollectionExportDialog::fillTable()
{
    // Without the blocker each name item put into the table would count as a rename and run
    // takeCategoryName() on a half filled table.
    const QSignalBlocker quiet(table_);
    table_->setRowCount(int(collection_->categories.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const CollectionCategory& category = collection_->categories[std::size_t(row)];
        const QString tip = rowTip(category);
        auto* name = new QTableWidgetItem(category.name);
        name->setToolTip(tip);
        auto* icon = new QTableWidgetItem(QIcon(QPixmap::fromImage(imageOfGpiIcon(category.icon))), QString());
        // Enabled but not editable: only the name column may be typed into.
        icon->setFlags(Qt::ItemIsEnabled);
        icon->setToolTip(tip);
        auto* count = new QTableWidgetItem(countText(category));
        count->setFlags(Qt::ItemIsEnabled);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setToolTip(tip);
        table_->setItem(row, kName, name);
        table_->setItem(row, kIcon, icon);
        table_->setItem(row, kCount, count);
    }
}

// A category renamed in the table; an empty name goes back to the one it had.
void CollectionExportDialog::takeCategoryName(int row)
{
    // The row number is the category's index, which holds as long as the table is not sorted and
    // fillTable() follows each new collection.
    CollectionCategory& category = collection_->categories[std::size_t(row)];
    const QString typed = table_->item(row, kName)->text().trimmed();
    if (!typed.isEmpty())
        category.name = typed;
    // Writing the trimmed name back, "Fuel" for " Fuel ", would fire itemChanged again and call
    // this method from within itself.
    const QSignalBlocker quiet(table_);
    table_->item(row, kName)->setText(category.name);
    update();
}

// Hides QWidget::update(), so a call to it inside this class refreshes the controls' state and
// does not ask for a repaint. A name of nothing but spaces counts as empty and keeps OK disabled.
void CollectionExportDialog::update()
{
    const bool ready = collection_ && !name_->text().trimmed().isEmpty();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(ready);
    name_->setEnabled(collection_.has_value());
    if (collection_)
        options_.showAutomaticCodePage(collection_->automaticCodePage(name_->text().trimmed()));
    else
        options_.automaticLabel->clear();
}

// std::exchange leaves collection_ empty, so a second call returns nothing. The name and the
// options live in their controls until now and are copied into the result here.
std::optional<GpiCollectionChoice> CollectionExportDialog::takeChoice()
{
    if (!collection_)
        return std::nullopt;
    GpiCollectionChoice chosen{*std::exchange(collection_, std::nullopt), proposal_.choices};
    chosen.collection.name = name_->text().trimmed();
    options_.applyTo(chosen.choices);
    return chosen;
}

// Works on a copy of the proposal, so the caller's own choices stay as they were; the changed ones
// come back only in the result.
std::optional<GpiCollectionChoice> askGpiCollection(const GpiCollectionProposal& proposal, QWidget* parent)
{
    CollectionExportDialog dialog(proposal, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.takeChoice();
}

} // namespace wq
