/*
 * Runs the options dialog against a storage that logs its writes and a file association that is
 * only a flag, so nothing on the machine is changed. Widgets are found by object name and worked
 * by clicks, focus changes and signals sent by hand; the tests then look at the settings, the log
 * and the help pane. Some choices take effect only when the focus leaves a control, so those tests
 * show and activate the form first. The later tests check focus, size and layout on screens of
 * given sizes.
 */
#include "context/AppContext.h"
#include "options/HelpTexts.h"
#include "shell/FileAssociation.h"
#include "support/AppFixture.h"
#include "ui/OptionsForm.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace wq {
namespace {

// Keeps two records. writes logs each write in order, repeats included, as key=value without the
// section; values holds the latest value under section/key, which is what read answers from.
class RecordingStorage : public SettingsStorage {
public:
    QStringList writes;
    QMap<QString, QString> values;
    std::optional<QString> read(const QString& section, const QString& key) const override
    {
        const auto found = values.constFind(section + '/' + key);
        // A key that was never written gives nullopt, which is not the same as a stored empty
        // string.
        return found == values.constEnd() ? std::nullopt : std::optional(*found);
    }
    void write(const QString& section, const QString& key, const QString& value) override
    {
        writes << key + '=' + value;
        values.insert(section + '/' + key, value);
    }
};

// Keeps the association as a flag in memory, so ticking the box in a test registers nothing with
// the system.
class FakeAssociation : public FileAssociation {
public:
    bool registered = false;
    bool isRegistered() const override { return registered; }
    void associate() override { registered = true; }
    void dissociate() override { registered = false; }
};

class OptionsFormTest : public test::AppTest<HeadlessDocumentView> {
protected:
    RecordingStorage storage;
    FakeAssociation association;

    // Searches the whole tree of widgets below the form by type and object name. A name that is
    // not found is reported here, with the name, before the caller uses the result.
    template <typename Widget>
    static Widget* child(const OptionsForm& form, const char* name)
    {
        Widget* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static QString pane(const OptionsForm& form)
    {
        return child<QTextEdit>(form, "txtHelpText")->toPlainText();
    }

    // QTextEdit gives its plain text back with single line feeds, so the CR LF pairs of the help
    // text are reduced before the two are compared.
    static QString shown(HelpTopic topic)
    {
        return helpText(topic).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    // Sends the move straight to the widget, so the real pointer plays no part and the form need
    // not be shown.
    static void moveMouseOver(QWidget* widget)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
};

TEST_F(OptionsFormTest, ShowsTheSettingsInFramesWithTheirCaptions)
{
    // The settings are set before the form is built. -5 stands for two lists at once: "Nüvi 6xx"
    // in the device list and "Post Code @ Top" in the other.
    app.settings.TargetDevice = -5;
    app.settings.AutoRename = true;
    OptionsForm form(app, storage, association, true);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Options"));
    EXPECT_FALSE(programIcon().pixmap(64).isNull());
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QStringList frames;
    // The frames are expected in this order, not merely to be present.
    for (const QGroupBox* box : form.findChildren<QGroupBox*>())
        frames << box->title();
    EXPECT_EQ(frames, (QStringList{"General", "Duplicate handling", "CSV related"}));
    EXPECT_EQ(child<QCheckBox>(form, "Check1(7)")->text(), QStringLiteral("Ensure Description is on Page 2 (\"MORE\")"));
    EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("Target  Device"));
    EXPECT_EQ(child<QComboBox>(form, "ComboDeviceType")->currentText(), QStringLiteral("Nüvi 6xx"));
    EXPECT_EQ(child<QComboBox>(form, "ComboPostCode")->currentText(), QStringLiteral("Post Code @ Top"));
    EXPECT_TRUE(child<QCheckBox>(form, "Check1(0)")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "Check1(4)")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(form, "Combo1")->isEnabled());
    EXPECT_EQ(child<QComboBox>(form, "Combo1")->currentText(), QStringLiteral("7"));
    EXPECT_TRUE(child<QPushButton>(form, "CancelButton")->isDefault());
    EXPECT_EQ(pane(form), shown(HelpTopic::General));
}

TEST_F(OptionsFormTest, ChoosingNuvi6xxWithPostCodeAtTopAndOkStoresMinusFive)
{
    OptionsForm form(app, storage, association, true);
    form.show();
    // Focus moves only within an active window, and the test relies on a loss of focus to apply
    // the choice.
    QApplication::setActiveWindow(&form);
    auto* device = child<QComboBox>(form, "ComboDeviceType");
    device->setFocus();
    device->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit device->activated(4);
    EXPECT_FALSE(child<QComboBox>(form, "ComboPostCode")->isEnabled()) << "follows only when applied";
    child<QCheckBox>(form, "Check1(8)")->setFocus(); // leaving the list applies the choice
    EXPECT_EQ(pane(form), shown(HelpTopic::Metric));
    auto* postCode = child<QComboBox>(form, "ComboPostCode");
    ASSERT_TRUE(postCode->isEnabled());
    postCode->setCurrentIndex(0);
    emit postCode->activated(0);

    child<QPushButton>(form, "cmdOK")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The log shows the order of the writes: the warning entry comes first and the device last.
    // The two choices, index 4 and index 0, together come out as -5.
    EXPECT_EQ(storage.writes.first(), QStringLiteral("Keep off!=You'll only break something!"));
    EXPECT_EQ(storage.writes.last(), QStringLiteral("TargetDevice=-5"));
    EXPECT_EQ(app.settings.TargetDevice, -5);
}

TEST_F(OptionsFormTest, HelpPaneFollowsTheMouseOverEnabledControls)
{
    OptionsForm form(app, storage, association, true); // plain vanilla: pad names disabled
    moveMouseOver(child<QCheckBox>(form, "Check1(3)"));
    EXPECT_EQ(pane(form), shown(HelpTopic::PhoneRecognition));
    // The pane keeps the text of the box before: this one is disabled, and a disabled control does
    // not bring up its help.
    moveMouseOver(child<QCheckBox>(form, "Check1(2)"));
    EXPECT_EQ(pane(form), shown(HelpTopic::PhoneRecognition));
    // In a QTextEdit the mouse events go to the viewport, so that is where the move is sent. Over
    // the help pane itself the general text comes back.
    moveMouseOver(child<QTextEdit>(form, "txtHelpText")->viewport());
    EXPECT_EQ(pane(form), shown(HelpTopic::General));
    moveMouseOver(child<QPushButton>(form, "CancelButton"));
    EXPECT_EQ(pane(form), shown(HelpTopic::Cancel));
    child<QToolButton>(form, "btnChangeDevice")->click();
    EXPECT_EQ(pane(form), shown(HelpTopic::TargetDevice));
}

TEST_F(OptionsFormTest, CancelWritesNothingButKeepsTheAssociationAndThePrefix)
{
    app.document.Loaded = true;
    app.settings.TargetDevice = 1; // the prefix box is disabled for plain vanilla
    OptionsForm form(app, storage, association, true);
    form.show();
    QApplication::setActiveWindow(&form);
    auto* prefix = child<QLineEdit>(form, "txtFrontScreenString");
    prefix->setFocus();
    prefix->clear();
    // Neither clear nor setText emits textEdited, so the user's emptying of the box is imitated by
    // hand.
    emit prefix->textEdited(QString());
    child<QCheckBox>(form, "chkAssociate")->setFocus(); // leaving the prefix box
    // The association takes effect at the click and not at OK, which is why Cancel below leaves it
    // in place.
    child<QCheckBox>(form, "chkAssociate")->click();
    EXPECT_TRUE(association.registered);
    // Leaving the box empty has put the prefix "-->" back.
    EXPECT_EQ(prefix->text(), QStringLiteral("-->"));

    // A changed setting that Cancel has to drop: MetricMode stays false and nothing is written.
    child<QCheckBox>(form, "Check1(8)")->click();
    child<QPushButton>(form, "CancelButton")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(storage.writes.isEmpty());
    EXPECT_FALSE(app.settings.MetricMode);
    EXPECT_TRUE(association.registered);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OptionsFormTest, FirstRunShowsTheDialogOnceWithoutTheAssociationBox)
{
    int shownCount = 0;
    bool associationEnabled = true;
    // The call that shows the dialog does not return until it is closed, so the closing is queued
    // beforehand. The timer fires inside the dialog's own event loop, finds it as the active modal
    // widget and rejects it.
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<OptionsForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            ++shownCount;
            associationEnabled = form->findChild<QCheckBox*>("chkAssociate")->isEnabled();
            form->reject();
        });
    };
    closeWhenShown();
    // Without an association object the box for it is disabled.
    showOptionsOnFirstRun(app, storage, nullptr);
    EXPECT_EQ(shownCount, 1);
    EXPECT_FALSE(associationEnabled);
    // The first-run mark is the only thing written, and it is written although the dialog was
    // rejected.
    EXPECT_EQ(storage.writes, QStringList{firstRunKey() + "=False"});

    // No closing is queued this time, as the stored mark keeps the dialog from opening.
    showOptionsOnFirstRun(app, storage, nullptr);
    EXPECT_EQ(shownCount, 1);
}

TEST_F(OptionsFormTest, TheDialogOpensOnTheGeneralHelp)
{
    OptionsForm form(app, storage, association, true);
    form.show();
    QApplication::setActiveWindow(&form);
    // A widget gets the focus only once its window is active, so the focus check has to wait for
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QApplication::processEvents();
    EXPECT_EQ(pane(form), shown(HelpTopic::General));
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(form, "CancelButton"));
}

TEST_F(OptionsFormTest, TheDialogFitsTheScreenWithOkAndCancelInSightAndTheHelpTakesTheRoom)
{
    OptionsForm form(app, storage, association, true);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));
    auto* options = form.findChild<QScrollArea*>();
    ASSERT_NE(options, nullptr);
    auto* help = child<QTextEdit>(form, "txtHelpText");
    auto* general = form.findChild<QGroupBox*>();
    // Maps the widget's rectangle into the form's coordinates. Only a widget that lies wholly
    // inside counts as in sight.
    const auto inSight = [&form](const QWidget* w) {
        return form.rect().contains(QRect(w->mapTo(&form, QPoint()), w->size()));
    };

    // Large enough for the whole dialog, so the sizes taken here are its natural ones, against
    // which the smaller screens are measured.
    form.placeOnScreen(QRect(0, 0, 1920, 1080));
    QApplication::processEvents();
    const QSize natural = form.size();
    const int generalWidth = general->width();
    EXPECT_FALSE(options->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(options->verticalScrollBar()->isVisible());
    EXPECT_EQ(help->width(), 380);

    // The window frame has to fit on the screen too. With a title bar of 30 and no other border, a
    // screen of 1024 x 700 would leave the form at most 1024 x 670.
    const QMargins frame = frameMarginsOf(form);
    // 1024 x 700; 800 x 600; 1600 x 1000 at twice the scale.
    for (const QRect& screen : {QRect(0, 0, 1024, 700), QRect(0, 0, 800, 600), QRect(0, 0, 800, 500)}) {
        // Puts the screen into any failure message as one number: 1024 x 700 reads 10240700.
        SCOPED_TRACE(screen.width() * 10000 + screen.height());
        form.placeOnScreen(screen);
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(form.frameGeometry()));
        EXPECT_EQ(form.size(), natural.boundedTo(screen.size().shrunkBy(frame)));
        for (const char* button : {"cmdOK", "CancelButton"}) {
            auto* b = child<QPushButton>(form, button);
            EXPECT_TRUE(inSight(b)) << button;
            // The buttons lie outside the scroll area, so scrolling the options cannot carry them
            // out of sight.
            EXPECT_FALSE(options->isAncestorOf(b)) << button;
        }
        // Where the width allows, the options do not scroll sideways: the help gives way.
        EXPECT_EQ(options->horizontalScrollBar()->isVisible(), screen.width() < 1000);
        // The options keep their width on each screen. On those 800 wide they are scrolled
        // sideways, not squeezed.
        EXPECT_EQ(general->width(), generalWidth);
    }

    // The user may resize it; the help pane takes the room.
    EXPECT_LT(form.minimumWidth(), form.maximumWidth());
    form.placeOnScreen(QRect(0, 0, 1920, 1080));
    form.resize(natural + QSize(200, 100));
    QApplication::processEvents();
    // The whole 200 of extra width goes to the help pane: 380 + 200 = 580.
    EXPECT_EQ(help->width(), 580);
    EXPECT_EQ(general->width(), generalWidth);
    EXPECT_TRUE(inSight(child<QPushButton>(form, "cmdOK")));
}

// Every caption fits its control; the picture of the dialog is kept in the documentation.
TEST_F(OptionsFormTest, NothingIsClipped)
{
    OptionsForm form(app, storage, association, true);
    form.show();
    // On a screen this size nothing needs to scroll, so each control should lie within the form.
    form.placeOnScreen(QRect(0, 0, 1920, 1080));
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QLabel*>(widget)
            || qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget)) {
            // The size hint is the width a control asks for to show its caption in the current
            // font, so anything narrower would cut the text.
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << widget->objectName().toStdString();
            const QRect onForm(widget->mapTo(&form, QPoint()), widget->size());
            EXPECT_TRUE(form.rect().contains(onForm)) << widget->objectName().toStdString();
        }
    }
    const QString pictureFolder = qEnvironmentVariable("WAYQUILL_SCREENSHOT_DIR");
    if (!pictureFolder.isEmpty())
        form.grab().save(QDir(pictureFolder).filePath(QStringLiteral("options.png")));
}

} // namespace
} // namespace wq
