/*
 * Shows the real windows in several fonts and looks for texts that are cut off. A shared helper
 * walks through the controls of a window and lists those too small for their text, so an empty
 * list means success. Two things need other checks: accents in tree rows are compared as drawn
 * pixels, and the help pane must hold its texts without scrolling. A window is shown and its
 * events are processed before it is measured, as the layout has no final sizes until then. The
 * font is set for the whole application and put back after each test.
 */
#include "context/WaypointOperations.h"
#include "options/HelpTexts.h"
#include "shell/FileAssociation.h"
#include "support/AppFixture.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"
#include "support/Waypoints.h"
#include "ui/AboutForm.h"
#include "ui/EditorFrame.h"
#include "ui/LoadingForm.h"
#include "ui/MainWindow.h"
#include "ui/MapWindow.h"
#include "ui/OptionsForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace wq {
namespace {

// One waypoint with every box filled, as the program writes it.
const QByteArray kFullWaypoint =
    "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\" ?>\r\n"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
    "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\" creator=\"Wayquill Editor\" version=\"1.1\">\r\n"
    "    <wpt lat=\"51.279830\" lon=\"1.082650\"><ele>12.00</ele><name>Cathedral Cafe</name>\r\n"
    "        <desc>Tea and cake</desc><sym>Information</sym>\r\n"
    "        <extensions><gpxx:WaypointExtension><gpxx:Proximity>400.0</gpxx:Proximity>\r\n"
    "            <gpxx:Address><gpxx:StreetAddress>12 Burgate</gpxx:StreetAddress>"
    "<gpxx:City>Canterbury</gpxx:City><gpxx:State>Kent</gpxx:State><gpxx:Country>UK</gpxx:Country>"
    "<gpxx:PostalCode>CT1 2HL</gpxx:PostalCode></gpxx:Address>\r\n"
    "            <gpxx:PhoneNumber Category=\"Phone\">01227 555010</gpxx:PhoneNumber>\r\n"
    "        </gpxx:WaypointExtension></extensions></wpt>\r\n"
    "</gpx>\r\n";

// What a text of a line box has room for between its frame and margins.
int textRoom(const QLineEdit& edit)
{
    // The style needs the line width to work out the contents, and initFrom does not set it. A box
    // without a frame gets 0 and so has more room.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    // The box keeps two pixels either side of its text.
    return contents.marginsRemoved(edit.textMargins()).width() - 4;
}

// The texts of a window that do not fit the control that shows them.
QStringList clippedTexts(const QWidget& window)
{
    QStringList clipped;
    // Searches children at every depth. The type checks run from special to general: check boxes
    // and radio buttons are also QAbstractButtons and would otherwise be measured by the plain
    // button rule.
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // Controls hidden on purpose have no text to show, and their sizes may never have been
        // laid out.
        if (!w->isVisibleTo(&window))
            continue;
        QString text;
        bool fits = true;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // A label that wraps may put its text on more lines, so the width of a single line
            // says nothing; a picture has no text to cut.
            if (label->wordWrap() || !label->pixmap().isNull())
                continue;
            text = label->text();
            fits = label->width() >= label->minimumSizeHint().width()
                && label->height() >= label->minimumSizeHint().height();
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            text = static_cast<const QAbstractButton*>(w)->text();
            // The size hint includes the indicator and the gap beside it, which the text width
            // alone would miss.
            fits = w->width() >= w->sizeHint().width();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = button->text();
            // The text needs 8 pixels to spare: one 60 pixels wide needs a button of at least 68.
            fits = w->fontMetrics().horizontalAdvance(text) + 8 <= w->width();
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            text = box->title();
            fits = w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            text = edit->text();
            fits = w->fontMetrics().horizontalAdvance(text) <= textRoom(*edit);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            text = combo->currentText();
            fits = w->width() >= w->sizeHint().width();
        } else {
            continue;
        }
        // The object name goes into the entry so that a failed test tells which control is too
        // small.
        if (!fits && !text.isEmpty())
            clipped << w->objectName() + QStringLiteral(": ") + text;
    }
    return clipped;
}

// Reports every setting as not stored and drops writes, so the options window neither depends on
// the user's settings nor changes them.
class NullStorage : public SettingsStorage {
public:
    std::optional<QString> read(const QString&, const QString&) const override { return std::nullopt; }
    void write(const QString&, const QString&, const QString&) override {}
};

// Keeps the options window from reading or changing the file associations of the machine.
class NoAssociation : public FileAssociation {
public:
    bool isRegistered() const override { return false; }
    void associate() override {}
    void dissociate() override {}
};

// Each of the sans-serif fonts a Debian desktop draws with, at the default size, for the window and
// for the help pane's Arial alike.
class ClippingTest : public testing::TestWithParam<const char*> {
protected:
    // Read when the fixture is built, before SetUp replaces the font, so that TearDown can restore
    // it.
    QFont defaultFont = QApplication::font();
    // A fixed area makes the placed size independent of the screen the tests run on.
    const QRect largeScreen{0, 0, 1920, 1080};

    void SetUp() override
    {
        QApplication::setFont(QFont(GetParam(), defaultFont.pointSize()));
        // Qt uses a substitute only where Arial itself is not installed.
        QFont::insertSubstitution(QStringLiteral("Arial"), GetParam());
    }
    void TearDown() override
    {
        // Substitutes are added to the end of a list, so without this the first font tested would
        // also stand in for Arial in the runs that follow.
        QFont::removeSubstitutions(QStringLiteral("Arial"));
        QApplication::setFont(defaultFont);
    }
};

TEST_P(ClippingTest, TheMainWindowAtItsNormalSizeShowsEveryTextWhole)
{
    QTemporaryDir dir;
    const QString path = test::writeFile(QDir(dir.path()).filePath("poi.gpx"), kFullWaypoint);
    test::ScriptedUserInterface ui;
    MainWindow window(ui);
    window.show();
    window.placeOnScreen(largeScreen);
    QApplication::processEvents();
    // At 15 twips to a pixel, 14895 / 15 = 993 and 10875 / 15 = 725.
    ASSERT_EQ(window.size(), QSize(993, 725)) << "14895 x 10875 twips";
    const auto* editorPane = window.findChild<QScrollArea*>("EditorPane");
    ASSERT_NE(editorPane, nullptr);
    // A scroll bar would mean that part of the pane is out of sight, which clippedTexts cannot
    // notice because the controls keep their full size.
    EXPECT_FALSE(editorPane->horizontalScrollBar()->isVisible() || editorPane->verticalScrollBar()->isVisible());
    EXPECT_EQ(clippedTexts(window), QStringList()) << "before any document";

    window.openFile(path);
    // Without a loaded waypoint the checks below would pass on empty boxes.
    ASSERT_EQ(window.app().store.count(), 1);
    for (const bool metric : {false, true}) {
        window.app().settings.MetricMode = metric;
        // Fills the boxes again after the switch, so that the texts of both units are measured.
        ShowCurrentWaypoint(window.app());
        QApplication::processEvents();
        EXPECT_EQ(clippedTexts(window), QStringList()) << (metric ? "metres" : "feet");
    }
}

// The rows of the ink of `text` drawn in red on white, from its first to its last.
int inkRows(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Smoothed edges mix red with white. Green and blue fall below 140 once red covers
            // about 45 percent of a pixel, so half covered (255, 128, 128) counts and a quarter
            // covered (255, 191, 191) does not.
            if (c.red() > 160 && c.green() < 140 && c.blue() < 140) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    // The gap between an accent and its letter is included: ink from row 10 to row 24 gives 15. An
    // image without ink gives 0.
    return first < 0 ? 0 : last - first + 1;
}

TEST_P(ClippingTest, TheTreeShowsAccentsOnCapitalsWhole)
{
    test::ScriptedUserInterface ui;
    MainWindow window(ui);
    // "Aa" only takes the place of the current node; the names after it have marks above or below
    // their capitals.
    const QStringList names{"Aa", "\u00c9mile", "\u00d6lberg", "\u00c5sa \u00c7ay"};
    for (const QString& name : names) {
        WaypointRecord w = test::waypoint(name, "51.000000", "1.000000");
        // The ink is recognised by its red, so the nodes must be drawn in that colour.
        w.NodeColour = kColourRed;
        window.app().store.append(w);
    }
    window.fillTree(window.app().store, false);
    window.show();
    window.placeOnScreen(largeScreen);
    QApplication::processEvents();

    QTreeWidget& tree = window.tree();
    QTreeWidgetItem* root = tree.topLevelItem(0);
    // The first node is the current one, its text in the selection's colour: the others are red.
    for (int i = 1; i < root->childCount(); ++i) {
        QTreeWidgetItem* node = root->child(i);
        // Only the row's own rectangle is grabbed, so ink cut off at its edge is missing from the
        // count.
        const QImage row = tree.viewport()->grab(tree.visualItemRect(node)).toImage();
        // The reference has room on all sides: the baseline at 70 leaves 70 rows above and 50
        // below, so the same text in the same font is drawn whole.
        QImage free(400, 120, QImage::Format_RGB32);
        free.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&free);
            painter.setFont(tree.font());
            painter.setPen(Qt::red);
            painter.drawText(20, 70, node->text(0));
        }
        // Drawn at another fraction of a pixel, the row's ink may spread over one row more.
        EXPECT_GE(inkRows(row), inkRows(free)) << node->text(0).toStdString() << " in a row of " << row.height();
    }
}

TEST_P(ClippingTest, TheDialogsShowEveryTextWholeAndTheHelpPaneHoldsEveryExplanation)
{
    test::TestApp<HeadlessDocumentView> t;
    NullStorage storage;
    NoAssociation association;
    OptionsForm options(t.app, storage, association, true);
    options.show();
    options.placeOnScreen(largeScreen);
    QApplication::processEvents();
    EXPECT_EQ(clippedTexts(options), QStringList());
    auto* pane = options.findChild<QTextEdit*>("txtHelpText");
    ASSERT_NE(pane, nullptr);
    // The topics run from General to Cancel.
    for (int topic = 0; topic <= int(HelpTopic::Cancel); ++topic) {
        pane->setPlainText(helpText(HelpTopic(topic)).replace("\r\n", "\n"));
        QApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll to, so the whole explanation is in view.
        EXPECT_EQ(pane->verticalScrollBar()->maximum(), 0) << "topic " << topic;
    }

    AboutForm about(nullptr);
    about.show();
    QApplication::processEvents();
    EXPECT_EQ(clippedTexts(about), QStringList());

    LoadingForm loading(nullptr);
    // Set before the form is shown, so that the label is measured with a five-digit count.
    loading.setProgress(QStringLiteral("Total Waypoints: 32767"));
    loading.show();
    QApplication::processEvents();
    EXPECT_EQ(clippedTexts(loading), QStringList());
}

// Also as narrow as it goes, as on a small screen at a large scale: the button goes under the box.
TEST_P(ClippingTest, TheMapWindowShowsEveryTextWholeAlsoWhenNarrow)
{
    test::ScriptedUserInterface ui;
    MainWindow window(ui);
    // The map window is fetched through the main window, so the action that opens it has to run
    // first.
    window.mapAction()->trigger();
    MapWindow& map = *window.mapWindow();
    QApplication::processEvents();
    EXPECT_EQ(clippedTexts(map), QStringList());
    const int wide = map.width();
    map.resize(map.minimumSizeHint().width(), map.height());
    QApplication::processEvents();
    // Makes sure the window really became narrow; from 900 pixels it must drop below 600.
    // Otherwise the last check would only repeat the wide one.
    EXPECT_LT(map.width(), wide * 2 / 3);
    EXPECT_GT(map.clearCacheButton()->y(), map.tilesBox()->y());
    EXPECT_EQ(clippedTexts(map), QStringList());
}

// Each of the four tests runs once per font, eight runs in all. Both fonts must be installed,
// since Qt quietly falls back to another family when one is missing.
INSTANTIATE_TEST_SUITE_P(Fonts, ClippingTest, testing::Values("DejaVu Sans", "Liberation Sans"));

} // namespace
} // namespace wq
