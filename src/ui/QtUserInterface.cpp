/*
 * Carries out the program's messages, questions and file choices as modal Qt dialogs, and turns
 * the program's own request and answer types into Qt's and back. Each dialog lives on the stack of
 * its method, belongs to the window active at that moment and blocks until it is closed. A
 * cancelled input or file dialog gives an empty optional, so an empty text that was accepted stays
 * distinct from a cancel. The file dialogs share one filter translation, and saving then derives
 * the missing extension from the filter the user left selected.
 */
#include "ui/QtUserInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

namespace wq {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    }
    // Reached only by a value outside the enumeration; with no default label, a compiler can still
    // warn when a new enumerator has no case.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton qtButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The reverse of qtButton for the result of QMessageBox::exec(); whatever is not Yes, No or Cancel
// counts as Ok.
Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

// Null when none of the program's windows is active; the dialog then opens without a parent.
QWidget* owner()
{
    return QApplication::activeWindow();
}

// Room for the whole title in the window manager's title bar, beside its icon and buttons: a
// dialog with a short prompt is narrower than its title, and the window manager does not widen it.
constexpr int kTitleBarControls = 140;

// Measures in bold, so that a title bar with a bold font has room too; the result is in pixels.
int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarControls;
}

} // namespace

QStringList QtUserInterface::qtFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Texts and patterns alternate, so "Tracks|*.gpx;*.loc" becomes "Tracks (*.gpx *.loc)". A last
    // text without patterns is dropped, and an empty filter gives an empty list. A text that
    // already ends in ")" is kept as it stands, and its patterns part is not used.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses at the end of the text.
        filters << (parts[i].endsWith(QLatin1Char(')'))
                        ? parts[i]
                        : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

QString QtUserInterface::withFilterSuffix(const QString& path, const QString& qtFilter, const QString& fallback)
{
    // Only the last part of the path is looked at, so a dot in a folder name does not count. Any
    // dot in the file name does: "trip.v2" stays unchanged.
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    // Takes the first pattern after the opening parenthesis: "(*.gpx *.loc)" gives "gpx". In
    // "(*.*)" a star follows the dot, which is no word character, so the fallback is used.
    static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.(\\w+)\\b"));
    const QRegularExpressionMatch match = firstPattern.match(qtFilter);
    const QString suffix = match.hasMatch() ? match.captured(1) : fallback;
    return suffix.isEmpty() ? path : path + QLatin1Char('.') + suffix;
}

Answer QtUserInterface::showMessage(const Message& message)
{
    QMessageBox box(qtIcon(message.icon), message.caption, message.text, qtButtons(message.buttons), owner());
    if (message.defaultAnswer)
        box.setDefaultButton(qtButton(*message.defaultAnswer));
    return answerOf(box.exec());
}

std::optional<QString> QtUserInterface::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // The dialog's layout takes its width from the prompt and the box, so the box makes the room.
    if (auto* box = dialog.findChild<QLineEdit*>())
        box->setMinimumWidth(titleBarWidth(title));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<OpenDialogResult> QtUserInterface::askOpenFile(const OpenDialogRequest& request)
{
    QFileDialog dialog(owner(), request.title, request.initialDirectory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    // The index counts from 1: 2 selects filters[1]. Zero or a number past the end leaves Qt's own
    // selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setDefaultSuffix(request.defaultSuffix);
    QCheckBox* readOnly = nullptr;
    if (request.offerReadOnlyBox) {
        // Only Qt's own dialog can carry the extra box.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        readOnly = new QCheckBox(QObject::tr("Open as read-only"), &dialog);
        // Qt's own dialog lays its controls out in a grid; the box gets a new row below them, and
        // the -1 stretches it across all columns.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(readOnly, grid->rowCount(), 0, 1, -1);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The pointer is null when the box was not offered, which reads as not read-only.
    return OpenDialogResult{dialog.selectedFiles().first(), readOnly && readOnly->isChecked()};
}

// The extension is added after the dialog has closed, so the path returned can differ from the one
// picked there. A check for an existing file has to use the returned path.
std::optional<QString> QtUserInterface::askSaveFile(const SaveDialogRequest& request)
{
    QFileDialog dialog(owner(), request.title, request.initialDirectory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks about overwriting itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Qt's own default suffix would not follow the filter the user picks.
    return withFilterSuffix(dialog.selectedFiles().first(), dialog.selectedNameFilter(), request.defaultSuffix);
}

void QtUserInterface::beep()
{
    QApplication::beep();
}

// Handlers for waiting events run inside this call, so the caller's state may have changed when it
// returns.
void QtUserInterface::processEvents()
{
    QCoreApplication::processEvents();
}

// Qt keeps override cursors on a stack: each push needs its own popBusyCursor(), and nested pushes
// stay busy until the last pop.
void QtUserInterface::pushBusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserInterface::popBusyCursor()
{
    QApplication::restoreOverrideCursor();
}

void QtUserInterface::exitProcess(int exitCode)
{
    // _Exit runs no destructors or exit handlers and need not write out buffered output, so the C
    // streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace wq
