/*
 * Each seed gets one WindowSequence with a single random generator, which picks the actions and
 * also supplies the answers RandomUser gives, so the seed decides both. An action reaches the
 * window through menu items, widgets or key events; the questions it raises come back to
 * RandomUser, and both sides write to one log. After a step, run checks the window, the source
 * files and the saved files, stops at the first breach and turns the log into the failure text.
 */
#include "app/TerminalUserInterface.h"
#include "editor/FieldRules.h"
#include "formats/gpx/GpxReader.h"
#include "support/AppFixture.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryFiles.h"
#include "ui/EditorFrame.h"
#include "ui/MainWindow.h"
#include "ui/WindowInvariants.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>

// Drives the real main window through long random sequences of what a user does: opening every
// kind of file (and files that fail), new documents, merges, saves, adding, deleting, renaming,
// ticking, sorting, typing good and bad values, Esc; every question is answered at random. After
// every step the window must still be consistent. A failure names the seed and lists the steps,
// so that the same run can be repeated:
//   WAYQUILL_SEQUENCE_SEEDS=first:count WAYQUILL_SEQUENCE_STEPS=n wayquill_ui_tests
//       --gtest_filter='WindowSequence*'

namespace wq {
namespace {

const QString kSamples = QStringLiteral(WAYQUILL_TEST_DATA "/../samples/");

// Files the program reads but must never write over: only a GPX file the program wrote may be
// replaced, and then only by a save the user asked for.
struct Sources {
    QTemporaryDir dir;
    QStringList openable;                // what the open dialog may be answered with
    std::map<QString, QByteArray> kept;  // path: the content it must keep

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    Sources()
    {
        // The samples are copied so that the run works on files of its own. With keep set, the
        // content is also recorded and must stay the same byte for byte.
        const auto copy = [this](const QString& sample, const QString& name, bool keep) {
            QFile file(kSamples + sample);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << sample.toStdString();
            add(name, file.readAll(), keep);
        };
        copy("plain.gpx", "own.gpx", false);
        copy("nuvi-6xx-europe.gpx", "own-nuvi.gpx", false);
        copy("foreign-creator.gpx", "foreign.gpx", true);
        copy("poi-with-phones.csv", "poi.csv", true);
        copy("placemarks-in-folders.kml", "places.kml", true);
        add("broken.gpx", "<gpx><wpt lat=\"1\" lon=\"1\"><name>Broken", true);
        // The second waypoint's latitude of 95 lies beyond the limit of 90, while the first
        // waypoint is in range.
        add("far.gpx", "<gpx><wpt lat=\"1\" lon=\"1\"><name>Near</name></wpt>"
                       "<wpt lat=\"95\" lon=\"1\"><name>Far</name></wpt></gpx>", true);
        add("twice.gpx", "<gpx creator=\"Wayquill Editor\"><wpt lat=\"1\" lon=\"1\"><name>Same</name></wpt>"
                         "<wpt lat=\"2\" lon=\"2\"><name>Same</name></wpt></gpx>", true);
        // 200 is out of range for a latitude and a longitude alike, so the third row is bad
        // whichever column is which.
        add("rows.csv", "1,2,\"Alpha\"\r\n3,4,\"Beta\"\r\n200,4,\"Gamma\"\r\n", true);
        // Offered without being created, so that the open dialog can also name a file that is not
        // there.
        openable << path("missing.gpx");
    }

    void add(const QString& name, const QByteArray& content, bool keep)
    {
        test::writeFile(path(name), content);
        openable << path(name);
        if (keep)
            kept[path(name)] = content;
    }

    // A kept file that has been deleted is reported as well, because contentOf then gives a marker
    // text instead of the recorded content.
    QStringList overwritten() const
    {
        QStringList changed;
        for (const auto& [path, content] : kept) {
            if (test::contentOf(path) != content)
                changed << QFileInfo(path).fileName();
        }
        return changed;
    }
};

// Save As answers one of a few names in a folder of its own.
constexpr int kSaveNames = 4;

QString savedFile(const QString& folder, int i)
{
    return QDir(folder).filePath(QStringLiteral("saved%1.gpx").arg(i));
}

// Answers every question at random from the answers it offers, and notes what was asked.
class RandomUser : public UserInterface {
public:
    RandomUser(std::mt19937& random, const Sources& sources, const QString& saves, QStringList& log)
        : random_(random), sources_(sources), saves_(saves), log_(log)
    {
    }

    // Names the rename and add may type: fresh, taken (in another letter case), blank, a number.
    std::function<QStringList()> takenNames;

    // Gives 0 to count - 1, both included, so count must be at least 1; callers with a list check
    // first that it is not empty or use one that never is.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    // pick gives 0 to 99, so chance(15) holds for 0 to 14, which is 15 draws in 100.
    bool chance(int percent) { return pick(100) < percent; }

    QString typedName()
    {
        // takenNames has to be set before the first name is typed, since calling an empty
        // std::function throws.
        const QStringList taken = takenNames();
        // Of six equally likely draws, one gives a taken name in capitals, one blanks, one a
        // number, and the remaining three a fresh name. The counter behind the fresh names only
        // goes up, so "Place 1" is made once in a run.
        switch (pick(6)) {
        case 0: return taken.isEmpty() ? QStringLiteral("x") : taken[pick(int(taken.size()))].toUpper();
        case 1: return QStringLiteral("   ");
        case 2: return QString::number(pick(100));
        default: return QStringLiteral("Place %1").arg(++names_);
        }
    }

    Answer showMessage(const Message& message) override
    {
        static const std::map<MessageButtons, std::vector<Answer>> offered{
            {MessageButtons::Ok, {Answer::Ok}},
            {MessageButtons::OkCancel, {Answer::Ok, Answer::Cancel}},
            {MessageButtons::YesNo, {Answer::Yes, Answer::No}},
            {MessageButtons::YesNoCancel, {Answer::Yes, Answer::No, Answer::Cancel}},
        };
        // at throws for a set of buttons that is not in the table, so a new kind of MessageButtons
        // needs a row above before a message may use it.
        const std::vector<Answer>& answers = offered.at(message.buttons);
        const Answer answer = answers[size_t(pick(int(answers.size())))];
        // Only the text before the first carriage return is logged, which keeps each question to
        // one line of the step list.
        log_ << QStringLiteral("    asked \"%1\": %2").arg(message.text.section(QLatin1Char('\r'), 0, 0), TerminalUserInterface::answerName(answer));
        return answer;
    }

    std::optional<QString> inputBox(const QString& prompt, const QString&, const QString&) override
    {
        const std::optional<QString> answer = chance(15) ? std::nullopt : std::optional(typedName());
        log_ << QStringLiteral("    input \"%1\": %2").arg(prompt, answer.value_or(QStringLiteral("<cancel>")));
        return answer;
    }

    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest&) override
    {
        if (chance(15)) {
            log_ << QStringLiteral("    open dialog: <cancel>");
            return std::nullopt;
        }
        // The braces fix the order of the two draws, first the file and then the 10 in 100 for the
        // read-only box. As plain function arguments they could be drawn in either order, and a
        // seed might then play out differently elsewhere.
        const OpenDialogResult result{sources_.openable[pick(int(sources_.openable.size()))], chance(10)};
        // Left alone when the box is ticked, so run does not accept that opening as a reason for
        // the file to become writable.
        if (!result.readOnlyTicked)
            openedWritable = result.path;
        log_ << QStringLiteral("    open dialog: %1%2").arg(QFileInfo(result.path).fileName(),
                                                           result.readOnlyTicked ? " (read-only ticked)" : "");
        return result;
    }

    std::optional<QString> askSaveFile(const SaveDialogRequest&) override
    {
        std::optional<QString> answer;
        // One draw in four cancels, one names the file now open and two pick a saved name. Naming
        // the open file is what tries a save over a source: with foreign.gpx loaded, the answer is
        // foreign.gpx itself, and overwritten would report a change to it.
        switch (pick(4)) {
        case 0: break;
        case 1: answer = currentFile(); break;
        default: answer = savedFile(saves_, pick(kSaveNames)); break;
        }
        log_ << QStringLiteral("    save dialog: %1").arg(answer ? QFileInfo(*answer).fileName() : QStringLiteral("<cancel>"));
        return answer;
    }

    // Filled in by WindowSequence after construction, because the document belongs to the window
    // and the window is built after this object.
    std::function<QString()> currentFile;
    // The file last answered to the open dialog without ticking its read-only box.
    QString openedWritable;

    void beep() override {}
    void processEvents() override { QCoreApplication::processEvents(); }
    void pushBusyCursor() override {}
    void popBusyCursor() override {}

protected:
    // Throwing instead of exiting keeps the test process alive, so run can still report the steps
    // that led here.
    void exitProcess(int exitCode) override { throw test::ProgramEnded{exitCode}; }

private:
    // A reference, because the sequence draws its actions from the same generator. With a copy,
    // both would draw the same numbers.
    std::mt19937& random_;
    const Sources& sources_;
    QString saves_;
    QStringList& log_;
    int names_ = 0;
};

class WindowSequence {
public:
    explicit WindowSequence(unsigned seed)
        : random_(seed), user_(random_, sources_, saves_.path(), log_), window_(user_), app_(window_.app())
    {
        // What was saved may be opened again.
        for (int i = 0; i < kSaveNames; ++i)
            sources_.openable << savedFile(i);
        // The names are read from the store at each call, so they follow every add, delete and
        // rename.
        user_.takenNames = [this] {
            QStringList names;
            app_.store.forEach([&names](const WaypointRecord& w) { names << w.Name; });
            return names;
        };
        user_.currentFile = [this] { return app_.document.FileName; };
        window_.show();
        QApplication::setActiveWindow(&window_);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
        // The checks read the state of the widgets and not their pixels, so painting is not needed
        // during the run.
        window_.setUpdatesEnabled(false);
    }

    // Runs the steps; gives what went wrong, with the steps that led there, or nothing.
    QString run(int steps)
    {
        for (int step = 1; step <= steps; ++step) {
            // A copy, because the action changes app_.document in place; after, further down, is a
            // reference to that live document.
            const DocumentState before = app_.document;
            // Cleared for each step, so that an opening in an earlier step cannot excuse a file
            // that turns writable in this one.
            user_.openedWritable.clear();
            const Action& action = actions()[size_t(user_.pick(int(actions().size())))];
            log_ << QStringLiteral("%1. %2").arg(step).arg(action.name);
            // Without a window manager nothing gives the window back the activation that the
            // loading window took; without it the boxes never see the focus leave them.
            if (QApplication::activeWindow() != &window_)
                QApplication::setActiveWindow(&window_);
            try {
                action.run(*this);
                // Work the action has queued must be done before the checks, or they would see the
                // window halfway through a change.
                QApplication::processEvents();
            } catch (const test::ProgramEnded& ended) {
                // None of the actions is Exit, so the program has no reason to end during a
                // sequence.
                return failure(QStringLiteral("the program ended itself (status %1)").arg(ended.exitCode));
            }
            QStringList broken = test::brokenInvariants(window_);
            const DocumentState& after = app_.document;
            // Only opening the file again, without ticking the box, may make it writable.
            if (before.Loaded && before.ReadOnly && after.Loaded && !after.ReadOnly
                && after.FileName == before.FileName && after.FileName != user_.openedWritable)
                broken << QStringLiteral("%1 is no longer read-only").arg(after.FileName);
            if (const QStringList overwritten = sources_.overwritten(); !overwritten.isEmpty())
                broken << QStringLiteral("written over: ") + overwritten.join(QLatin1Char(' '));
            if (const QStringList unreadable = unreadableSaves(); !unreadable.isEmpty())
                broken << QStringLiteral("saved but not readable: ") + unreadable.join(QLatin1Char(' '));
            if (!broken.isEmpty())
                return failure(broken.join(QStringLiteral("; ")));
        }
        return {};
    }

private:
    struct Action {
        const char* name;
        std::function<void(WindowSequence&)> run;
    };

    static const std::vector<Action>& actions()
    {
        // Built once for all seeds, so each entry is handed its WindowSequence instead of holding
        // one. The random draw is an index into this list: adding, removing or moving an entry
        // changes what a given seed plays out.
        static const std::vector<Action> list{
            {"File|Open", [](WindowSequence& s) { s.window_.openAction()->trigger(); }},
            {"File|New", [](WindowSequence& s) { s.window_.newAction()->trigger(); }},
            {"File|Merge", [](WindowSequence& s) { s.menu(Control::Merge); }},
            {"File|Save", [](WindowSequence& s) { s.menu(Control::Save); }},
            {"File|Save As", [](WindowSequence& s) { s.menu(Control::SaveAs); }},
            {"Edit|Add Waypoint", [](WindowSequence& s) { s.menu(Control::AddWaypoint); }},
            {"Edit|Delete WayPoint", [](WindowSequence& s) { s.menu(Control::DeleteWaypoint); }},
            {"rename", [](WindowSequence& s) { s.type(Box::Name, s.user_.typedName()); }},
            {"edit a box", [](WindowSequence& s) { s.editBox(); }},
            {"click a node", [](WindowSequence& s) { s.clickNode(); }},
            {"tick or untick a node", [](WindowSequence& s) { s.toggleNode(false); }},
            {"tick or untick the root", [](WindowSequence& s) { s.toggleNode(true); }},
            {"Sort", [](WindowSequence& s) { QTest::mouseClick(&s.window_.sortButton(), Qt::LeftButton); }},
            {"Esc", [](WindowSequence& s) { QTest::keyClick(s.focused(), Qt::Key_Escape); }},
            {"Shift+Ins", [](WindowSequence& s) { QTest::keyClick(s.focused(), Qt::Key_Insert, Qt::ShiftModifier); }},
            {"Shift+Del", [](WindowSequence& s) { QTest::keyClick(s.focused(), Qt::Key_Delete, Qt::ShiftModifier); }},
            {"Space in the tree", [](WindowSequence& s) { s.spaceInTree(); }},
            {"lock or unlock the coordinates",
             [](WindowSequence& s) { QTest::mouseClick(s.window_.editor().geoLock(s.user_.pick(2)), Qt::LeftButton); }},
        };
        return list;
    }

    QString failure(const QString& what) const
    {
        // The temporary folders have other names in each run. With their paths replaced, the texts
        // of two runs with the same seed can be compared.
        QString text = what + QStringLiteral("\nafter these steps:\n") + log_.join(QLatin1Char('\n'));
        return text.replace(sources_.dir.path(), QStringLiteral("<sources>"))
            .replace(saves_.path(), QStringLiteral("<saves>"));
    }

    QString savedFile(int i) const { return wq::savedFile(saves_.path(), i); }

    // Every file the program saved opens again in it, as it did before this step when unchanged.
    QStringList unreadableSaves()
    {
        QStringList unreadable;
        for (int i = 0; i < kSaveNames; ++i) {
            const QByteArray content = test::contentOf(savedFile(i));
            // A name not saved yet is passed over before saved_ is touched. For the others,
            // exchange stores the present content and gives back what was there at the last look,
            // so a file is opened again only when a step has changed it.
            if (content == QByteArrayLiteral("<missing>") || std::exchange(saved_[i], content) == content)
                continue;
            // The file is read into a separate application without a window, so the document under
            // test and its log stay as they are.
            test::TestApp<HeadlessDocumentView> reader;
            reader.app.document.FileName = savedFile(i);
            if (!OpenGPX(reader.app))
                unreadable << QFileInfo(savedFile(i)).fileName() + QStringLiteral(" (") + reader.ui.messageTexts().join(QLatin1Char('|')) + QLatin1Char(')');
        }
        return unreadable;
    }

    // A menu command the user can reach: its item is enabled.
    void menu(Control control)
    {
        // A disabled item is noted in the log, so the step list shows that this step had no
        // effect.
        QAction* action = window_.action(control);
        if (action->isEnabled())
            action->trigger();
        else
            log_ << QStringLiteral("    (disabled)");
    }

    // focusWidget is null while no widget has the focus, and the key event needs a receiver, so it
    // then goes to the window.
    QWidget* focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : &window_; }

    // Types over a box's text and leaves it by Enter or by a click elsewhere.
    void type(int box, const QString& text)
    {
        QLineEdit* edit = window_.editor().box(box);
        if (!edit->isEnabled() || !window_.editor().isEnabled()) {
            log_ << QStringLiteral("    (editor disabled)");
            return;
        }
        log_ << QStringLiteral("    box %1: \"%2\"").arg(box).arg(text);
        // The click gives the box the focus as a user would, and with everything selected the
        // first character typed replaces the old text.
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (user_.chance(50)) {
            log_ << QStringLiteral("    Enter");
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            // The click must land on another box than the one edited, or the focus would never
            // leave it: from Street1 it goes to PostalCode, from any other box to Street1.
            const int next = box == Box::Street1 ? Box::PostalCode : Box::Street1;
            log_ << QStringLiteral("    click box %1").arg(next);
            QTest::mouseClick(window_.editor().box(next), Qt::LeftButton);
        }
        QApplication::processEvents();
    }

    void editBox()
    {
        // Each box gets usual values along with limits and nonsense. For example, -90 is the
        // lowest latitude there is and 90.5 is past the highest, while 179.9999996 is below 180
        // but becomes 180.000000 when rounded to six decimals.
        static const std::vector<std::pair<int, QStringList>> values{
            {Box::Latitude, {"51.5", "-90", "90.5", "abc", "", "1e3"}},
            {Box::Longitude, {"-0.12", "179.999999", "179.9999996", "-180", "x"}},
            {Box::Elevation, {"12.5", "-3", "", "high"}},
            {Box::Link, {"", "/no/such/file.jpg", "file:///tmp/a%20b.jpg"}},
            {Box::Street1, {"1 High Street", "  padded  ", ""}},
            {Box::PostalCode, {"CT1 1AA", ""}},
            {Box::Proximity, {"400", "5", "0", "", "99999"}},
            {Box::Speed, {"30", "0", "", "12abc"}},
        };
        const auto& [box, texts] = values[size_t(user_.pick(int(values.size())))];
        type(box, texts[user_.pick(int(texts.size()))]);
    }

    // Gives null when the tree is disabled or holds no waypoint, even when the root is asked for,
    // so callers check the result before using it.
    QTreeWidgetItem* randomNode(bool root)
    {
        QTreeWidgetItem* top = window_.tree().topLevelItem(0);
        if (!top || top->childCount() == 0 || !window_.tree().isEnabled())
            return nullptr;
        return root ? top : top->child(user_.pick(top->childCount()));
    }

    void clickNode()
    {
        // One click in ten goes to the root instead of a waypoint.
        QTreeWidgetItem* item = randomNode(user_.chance(10));
        if (!item) {
            log_ << QStringLiteral("    (no node)");
            return;
        }
        log_ << QStringLiteral("    %1").arg(item->text(0));
        QTreeWidget& tree = window_.tree();
        // The item has to be scrolled into view first, since the click goes to its place on the
        // visible part of the tree. visualItemRect counts from the viewport's corner, which is why
        // the viewport and not the tree receives the click.
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    }

    // Space ticks or unticks the current node, as a keyboard user does after moving to it.
    void spaceInTree()
    {
        QTreeWidget& tree = window_.tree();
        if (!tree.isEnabled()) {
            log_ << QStringLiteral("    (tree disabled)");
            return;
        }
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Space);
    }

    void toggleNode(bool root)
    {
        QTreeWidgetItem* item = randomNode(root);
        if (!item) {
            log_ << QStringLiteral("    (no node)");
            return;
        }
        const bool tick = item->checkState(0) != Qt::Checked;
        log_ << QStringLiteral("    %1 %2").arg(tick ? "tick" : "untick", item->text(0));
        // The state always differs from the one before, so the tree signals a changed item, as it
        // does when a user clicks the box.
        item->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
    }

    // The order of these members matters. user_ refers to random_, sources_ and log_ and takes the
    // path of saves_, window_ is given user_, and app_ refers into window_; each must be built
    // after what it uses. Destruction runs the other way, so the window goes before the objects it
    // relies on.
    std::mt19937 random_;
    Sources sources_;
    std::map<int, QByteArray> saved_;
    QTemporaryDir saves_;
    QStringList log_;
    RandomUser user_;
    MainWindow window_;
    AppContext& app_;
};

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // ok is false when the variable is unset or is not a whole number, and the fallback applies in
    // both cases.
    return ok ? value : fallback;
}

TEST(WindowSequenceTest, LongRandomSequencesKeepTheWindowConsistent)
{
    // Seeds "first:count"; a few thousand steps in all by default.
    const QStringList seeds = qEnvironmentVariable("WAYQUILL_SEQUENCE_SEEDS", QStringLiteral("1:2")).split(':');
    // "5:3" runs seeds 5, 6 and 7, while "5" alone runs one seed because the count falls back to
    // 1. The default "1:2" with 1500 steps each makes 3000 steps.
    const unsigned first = seeds.value(0).toUInt();
    const int count = seeds.value(1, QStringLiteral("1")).toInt();
    const int steps = setting("WAYQUILL_SEQUENCE_STEPS", 1500);
    for (unsigned seed = first; seed < first + unsigned(count); ++seed) {
        // A new window, new folders and a new generator for each seed, so a failing seed can be
        // run alone without the ones before it.
        WindowSequence sequence(seed);
        const QString failure = sequence.run(steps);
        ASSERT_TRUE(failure.isEmpty()) << "seed " << seed << ": " << failure.toStdString();
    }
}

} // namespace
} // namespace wq
