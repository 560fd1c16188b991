/*
 * Sits between the editor frame's controls and the editor rules. Signals and filtered events of
 * the controls go to rules_, which reads and writes the controls through the EditorWidgets methods
 * implemented further down. eventFilter() sorts key presses and focus changes by control; a
 * refused key is swallowed, and a refused box gets its focus back. Two members carry state between
 * these calls: movingFocus_ marks focus moves made by the code, so that they do not start
 * validation, and descriptionShown_ keeps the description as it was given until the user edits it.
 */
#include "ui/EditorBinding.h"

#include "context/AppContext.h"
#include "ui/ClickableLabel.h"
#include "ui/EditorFrame.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace wq {

namespace {

// An inch has 1440 twips and is taken as 96 pixels, so 3000 twips become 200 pixels.
constexpr int kTwipsPerPixel = 15;
// Clears the border of the frame that holds the link row.
constexpr int kGapBelowLinkRow = 12;

// Sets a flag for the lifetime of the guard.
class FlagGuard {
public:
    // Guards on the same flag must not nest: the destructor clears the flag and does not restore
    // an earlier value, so the inner guard would end the outer one's protection.
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    // A copy would clear the flag as soon as it died, while the first guard is still in use.
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

int editorKeyCode(const QKeyEvent& event)
{
    static const std::pair<QKeySequence::StandardKey, int> kEditingKeys[] = {
        {QKeySequence::Copy, KeyCode::CtrlC},      {QKeySequence::Paste, KeyCode::CtrlV},
        {QKeySequence::Cut, KeyCode::CtrlX},       {QKeySequence::SelectAll, KeyCode::CtrlA},
        {QKeySequence::Undo, KeyCode::CtrlZ},      {QKeySequence::Redo, KeyCode::CtrlY},
    };
    // Shortcuts are matched first, by meaning and not by letter, so other bindings of the
    // platform, such as Shift+Insert for Paste, give the same code as Ctrl+V.
    for (const auto& [keys, code] : kEditingKeys) {
        if (event.matches(keys))
            return code;
    }
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyCode::Enter;
    case Qt::Key_Backspace:
        return KeyCode::Backspace;
    // These keys can carry a control character as their text, which the fallback below would
    // report as a typed character, so they are sorted out here.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return -1;
    default:
        break;
    }
    // Arrows and bare modifier keys have no text and give -1. Otherwise the first UTF-16 unit
    // counts, so "a" gives 97.
    const QString text = event.text();
    return text.isEmpty() ? -1 : text.front().unicode();
}

// Being a child of the frame, the binding is deleted with it. rules_ receives this object while it
// is still being built: frame_ and tree_ are ready by then, but descriptionShown_ and movingFocus_
// are declared later and must not be touched from the rules' constructor.
EditorBinding::EditorBinding(AppContext& app, EditorFrame& frame, QWidget* tree)
    : QObject(&frame), frame_(frame), tree_(tree), rules_(app, *this)
{
    connectControls();
}

void EditorBinding::connectControls()
{
    for (int box = 0; box < EditorFrame::kBoxCount; ++box) {
        // The frame makes no box for some numbers, 5 and 12 among them, hence the test for null.
        if (QLineEdit* edit = frame_.box(box)) {
            edit->installEventFilter(this);
            // textChanged also follows setText(), so the rules hear of their own writes through
            // setBoxText() as well as of typing.
            connect(edit, &QLineEdit::textChanged, this, [this] { rules_.boxChanged(); });
        }
    }
    for (int phone = 0; phone < EditorFrame::kPhoneBoxCount; ++phone) {
        frame_.phoneBox(phone)->installEventFilter(this);
        connect(frame_.phoneBox(phone), &QLineEdit::textChanged, this, [this] { rules_.boxChanged(); });
    }
    frame_.descriptionBox()->installEventFilter(this);
    connect(frame_.descriptionBox(), &QTextEdit::textChanged, this, [this] { rules_.boxChanged(); });
    frame_.symbolList()->installEventFilter(this);

    connect(frame_.descriptionCaption(), &ClickableLabel::clicked, this, &EditorBinding::toggleDescription);
    connect(frame_.insertCoordinatesButton(), &QPushButton::clicked, this, [this] { rules_.insertCoordinateBlock(); });
    connect(frame_.linkFileButton(), &QToolButton::clicked, this, [this] { rules_.chooseLinkFile(); });
    connect(frame_.changeSymbolButton(), &QToolButton::clicked, this, [this] { rules_.chooseSymbol(); });
    connect(frame_.fileNameLabel(), &ClickableLabel::clicked, this, [this] { rules_.reportFileName(); });
    connect(frame_.undoButton(), &QPushButton::clicked, this, [this] { rules_.undo(); });
    // clicked comes from the user alone; setChecked() does not emit it, so the code can set a lock
    // without running the rules for a click.
    for (int i = 0; i < 2; ++i) {
        connect(frame_.symbolLock(i), &QRadioButton::clicked, this, [this, i] { rules_.symbolLockClicked(i); });
        connect(frame_.geoLock(i), &QRadioButton::clicked, this, [this, i] { rules_.geoLockClicked(i); });
    }
    // Esc asks the UNDO question anywhere in the window, also while the button is disabled.
    frame_.undoButton()->setShortcut(QKeySequence());
    // The window is looked up once, here, so the frame must already sit in its final window when
    // the rules are attached. The button's own Esc is removed above because two active shortcuts
    // on one key are ambiguous to Qt and neither would be triggered.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), frame_.window());
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { rules_.undo(); });
}

// The caption has the focus only when the keyboard gave it: opened from there, the description
// box takes the focus, caret at the end, so that what is typed next goes into it. A click leaves
// the focus in the box being typed in.
void EditorBinding::toggleDescription()
{
    // Asked before the toggle, since the answer concerns how the caption was pressed and the focus
    // may be elsewhere afterwards.
    const bool fromKeyboard = frame_.descriptionCaption()->hasFocus();
    rules_.toggleDescriptionFrame();
    if (!fromKeyboard || !rules_.descriptionFrameOpen())
        return;
    QTextEdit* box = frame_.descriptionBox();
    box->setFocus(Qt::TabFocusReason);
    box->moveCursor(QTextCursor::End);
}

int EditorBinding::boxIndexOf(QObject* object) const
{
    for (int box = 0; box < EditorFrame::kBoxCount; ++box) {
        if (frame_.box(box) && frame_.box(box) == object)
            return box;
    }
    return -1;
}

int EditorBinding::phoneIndexOf(QObject* object) const
{
    for (int phone = 0; phone < EditorFrame::kPhoneBoxCount; ++phone) {
        if (frame_.phoneBox(phone) == object)
            return phone;
    }
    return -1;
}

// Returning true swallows an event. That happens only for a key refused in a numbered box; focus
// events always go on to the control, which needs them to draw its caret and frame.
bool EditorBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (const int box = boxIndexOf(watched); box >= 0)
        return boxEvent(box, event);
    if (const int phone = phoneIndexOf(watched); phone >= 0)
        return phoneEvent(phone, event);
    // Only the description box and the symbol list get this far. Leaving the list chooses the
    // symbol just as the button beside it does.
    if (event->type() == QEvent::FocusOut && validatesOnFocusOut(event)) {
        if (watched == frame_.descriptionBox())
            rules_.validateDescription();
        else if (watched == frame_.symbolList())
            rules_.chooseSymbol();
    }
    return false;
}

bool EditorBinding::boxEvent(int box, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = editorKeyCode(static_cast<QKeyEvent&>(*event));
        // A key without a code (-1) passes without asking the rules; for the others a false from
        // keyPress() means the key is refused.
        return key >= 0 && !rules_.keyPress(box, key);
    }
    case QEvent::FocusIn:
        rules_.boxGotFocus(box);
        return false;
    case QEvent::FocusOut:
        // A true from validateBox() means that the text is refused. The focus test comes first, so
        // nothing is validated when the box is not really being left.
        if (validatesOnFocusOut(event) && rules_.validateBox(box))
            keepFocus(frame_.box(box));
        return false;
    default:
        return false;
    }
}

// Phone boxes are handled more loosely than the numbered ones: the rules hear of each key with a
// code, but no key is swallowed and the focus is not called back.
bool EditorBinding::phoneEvent(int phone, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = editorKeyCode(static_cast<QKeyEvent&>(*event));
        if (key >= 0)
            rules_.phoneKeyPress(phone, key);
    } else if (event->type() == QEvent::FocusOut && validatesOnFocusOut(event)) {
        rules_.validatePhone(phone);
    }
    return false;
}

// Valid for focus events only, because of the cast. A context menu gives the popup reason and
// another window the active window reason; in both cases the user has not finished with the box.
bool EditorBinding::validatesOnFocusOut(QEvent* event) const
{
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return !movingFocus_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The timer is tied to the widget, so nothing runs if the widget is gone by then.
void EditorBinding::keepFocus(QWidget* widget)
{
    // The focus is still moving when the refusal is known; take it back once it has arrived.
    QTimer::singleShot(0, widget, [this, widget] {
        // Taking the focus back makes the control that just received it lose it; without the flag
        // that control would be validated too and could ask for the focus in turn.
        FlagGuard guard(movingFocus_);
        widget->setFocus(Qt::OtherFocusReason);
    });
}

QString EditorBinding::boxText(int box) const
{
    return frame_.box(box)->text();
}

// The caret goes to the start so that a text longer than the box shows its beginning. The box
// number must be one the frame has a box for.
void EditorBinding::setBoxText(int box, const QString& text)
{
    QLineEdit* edit = frame_.box(box);
    edit->setText(text);
    edit->setCursorPosition(0);
}

QString EditorBinding::phoneText(int phone) const
{
    return frame_.phoneBox(phone)->text();
}

void EditorBinding::setPhoneText(int phone, const QString& text)
{
    frame_.phoneBox(phone)->setText(text);
}

// The box shows paragraphs; the description keeps its CR LF line breaks while it is not edited.
QString EditorBinding::descriptionText() const
{
    // For "A\r\nB" the box holds "A\nB". Unedited, the stored text comes back exactly, with any
    // lone LF it had; once edited, the text is rebuilt and each paragraph break becomes CR LF.
    const QTextEdit* edit = frame_.descriptionBox();
    if (!edit->document()->isModified())
        return descriptionShown_;
    return edit->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The stored text is set before the box, because setPlainText() emits textChanged and thereby
// calls the rules, which could ask for the description at once. Clearing the modified mark at the
// end is what lets descriptionText() return the stored text.
void EditorBinding::setDescriptionText(const QString& text)
{
    descriptionShown_ = text;
    QTextEdit* edit = frame_.descriptionBox();
    edit->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    edit->document()->setModified(false);
}

void EditorBinding::setDescriptionCaption(const QString& caption)
{
    frame_.descriptionCaption()->setText(caption);
}

void EditorBinding::setDescriptionFrameVisible(bool visible)
{
    frame_.descriptionPanel()->setVisible(visible);
    // The panel is in no layout and lies over the frame's other controls, so it has to be on top
    // to be seen.
    if (visible)
        frame_.descriptionPanel()->raise();
}

void EditorBinding::setDescriptionFrameGeometry(int topTwips, int heightTwips)
{
    // The rows here stand taller than in the twips layout the top comes from, so the panel opens
    // no higher than below the link row: the link box and its "..." button stay in sight.
    const QWidget* linkRow = frame_.linkFileButton()->parentWidget();
    // The row's lower edge is mapped to the frame's coordinates, in which the panel is placed too.
    // If it lies at 110, the limit is 110 + 12 = 122: a top of 1500 twips (100 pixels) is moved
    // down to 122, while 3000 twips (200 pixels) stay as they are.
    const int belowLinkRow = linkRow->mapTo(&frame_, QPoint(0, linkRow->height())).y() + kGapBelowLinkRow;
    QFrame* panel = frame_.descriptionPanel();
    // Left edge and width stay as the frame built them; the height is kept even when the top has
    // been moved down.
    panel->setGeometry(panel->x(), std::max(topTwips / kTwipsPerPixel, belowLinkRow), panel->width(),
                       heightTwips / kTwipsPerPixel);
}

void EditorBinding::setLinkToolTip(const QString& text)
{
    frame_.box(Box::Link)->setToolTip(text);
}

void EditorBinding::setLinkColours(qint32 background, qint32 text)
{
    frame_.setLinkColours(background, text);
}

void EditorBinding::setTourGuideVisible(bool visible)
{
    frame_.tourGuideLabel()->setVisible(visible);
}

void EditorBinding::setUnitLabels(const UnitLabels& labels)
{
    frame_.elevationUnit()->setText(labels.elevation);
    frame_.proximityUnit()->setText(labels.proximity);
    frame_.unitHint()->setText(labels.loaderHint);
}

void EditorBinding::setTimeLabel(const QString& caption, bool visible)
{
    frame_.timeLabel()->setText(caption);
    frame_.timeLabel()->setVisible(visible);
}

void EditorBinding::setSymbolIndex(int index)
{
    frame_.symbolList()->setCurrentIndex(index);
}

QString EditorBinding::symbolText() const
{
    return frame_.symbolList()->currentText();
}

void EditorBinding::setControlEnabled(EditorControl control, bool enabled)
{
    // Each control needs a case of its own here, because the pointer is used after the switch
    // without a test.
    QWidget* widget = nullptr;
    switch (control) {
    case EditorControl::InsertCoordinates: widget = frame_.insertCoordinatesButton(); break;
    case EditorControl::Undo: widget = frame_.undoButton(); break;
    case EditorControl::SymbolLabel: widget = frame_.symbolLabel(); break;
    case EditorControl::SymbolList: widget = frame_.symbolList(); break;
    case EditorControl::ChangeSymbol: widget = frame_.changeSymbolButton(); break;
    case EditorControl::EnableSymbolLabel: widget = frame_.symbolEnableLabel(); break;
    case EditorControl::DisableSymbolLabel: widget = frame_.symbolDisableLabel(); break;
    case EditorControl::UnlockLabel: widget = frame_.unlockLabel(); break;
    case EditorControl::LockLabel: widget = frame_.lockLabel(); break;
    }
    widget->setEnabled(enabled);
}

void EditorBinding::setCoordinatesEditable(bool editable)
{
    // Relies on the three coordinate boxes having consecutive numbers. The lock labels are not
    // touched here; the rules switch them through setControlEnabled().
    for (int box = Box::Latitude; box <= Box::Elevation; ++box)
        frame_.box(box)->setReadOnly(!editable);
}

bool EditorBinding::editorEnabled() const
{
    return frame_.isEnabled();
}

void EditorBinding::selectWholeBoxText(int box)
{
    // After the click that gave the focus has placed the caret.
    QLineEdit* edit = frame_.box(box);
    // The selection runs backwards from the end, which leaves the caret at the start and the
    // beginning of a long text in sight. For "Home" it is setSelection(4, -4).
    QTimer::singleShot(0, edit, [edit] { edit->setSelection(edit->text().size(), -edit->text().size()); });
}

void EditorBinding::moveFocus(const FocusTarget& target)
{
    QWidget* widget = nullptr;
    switch (target.kind) {
    case FocusTarget::Kind::Box: widget = frame_.box(target.index); break;
    case FocusTarget::Kind::Phone: widget = frame_.phoneBox(target.index); break;
    case FocusTarget::Kind::Tree: widget = tree_; break;
    case FocusTarget::Kind::LinkButton: widget = frame_.linkFileButton(); break;
    }
    // Null when the tree has been deleted, as tree_ is a QPointer, or when the number has no box;
    // the focus then stays where it is.
    if (!widget)
        return;
    // The rules have validated what needs it before moving the focus.
    FlagGuard guard(movingFocus_);
    // The flag is up while setFocus() delivers the FocusOut of the control being left, so that
    // control is not validated a second time.
    widget->setFocus(Qt::OtherFocusReason);
}

} // namespace wq
