#include "app/CommandLine.h"
#include "app/CommandLineHelp.h"
#include "app/Startup.h"
#include "app/TerminalUserInterface.h"
#include "context/AppContext.h"
#include "context/DecimalSymbol.h"
#include "ui/GpiIconImage.h"
#include "ui/MainWindow.h"
#include "ui/OptionsForm.h"
#include "ui/QtUserInterface.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Said instead of Qt's text about platform plugins when there is no display to show the window on.
const char kNoDisplayText[] =
    "Wayquill Editor: the window needs a display (DISPLAY or WAYLAND_DISPLAY), and none could be reached.\n"
    "Without one, \"wayquill FILE REFORMAT\" and \"wayquill FILE UNFORMAT\" still rewrite FILE,\n"
    "and \"wayquill FILE GPI\" writes it (or a folder's files) as a Garmin POI file beside it.\n";

[[noreturn]] void endForWantOfADisplay()
{
    std::fputs(kNoDisplayText, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt's own messages while the window system starts; the fatal one means no display could be
// reached, even though one was named.
QtMessageHandler qtMessageHandler = nullptr;

void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        endForWantOfADisplay();
    qtMessageHandler(type, context, text);
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// REFORMAT and UNFORMAT without a display: no window system at all, the terminal answers.
int runUnattendedOnTerminal(int argc, char** argv, const wq::CommandLine& commandLine)
{
    QCoreApplication application(argc, argv);
    wq::TerminalUserInterface ui;
    wq::HeadlessDocumentView view;
    wq::AppContext app{ui, view};
    wq::NativeSettingsStorage storage;
    wq::prepareRun(app, storage, wq::LocaleDecimalSymbol());
    wq::handleCommandLine(app, commandLine, &wq::loadGpiIcon);
    return wq::kExitRefused;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// --help, --version and an unknown option are answered on the terminal, without a display.
std::optional<int> answerOnTerminal(const wq::CommandLine& commandLine)
{
    switch (commandLine.mode) {
    case wq::CommandLineMode::Help:
        print(stdout, wq::usageText(wq::NativeSettingsStorage::location()));
        return 0;
    case wq::CommandLineMode::Version:
        print(stdout, wq::versionText());
        return 0;
    case wq::CommandLineMode::UnknownOption:
        print(stderr, wq::unknownOptionText(commandLine.path));
        return wq::kExitUsage;
    default:
        return std::nullopt;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const wq::CommandLine commandLine = wq::parseCommandLine(argumentsOf(argc, argv));
    if (const std::optional<int> status = answerOnTerminal(commandLine))
        return *status;
    if (commandLine.unattended() && !displayAvailable())
        return runUnattendedOnTerminal(argc, argv, commandLine);
    // A platform chosen by name (offscreen, vnc, ...) may need no display.
    if (!displayAvailable() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        endForWantOfADisplay();

    qtMessageHandler = qInstallMessageHandler(startupMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessageHandler);
    wq::QtUserInterface ui;
    wq::NativeSettingsStorage storage;
    // The window's layout, caption, link-box colour and symbol list; its place, recent files and
    // dialog folders as they were last time.
    wq::MainWindow window(ui, storage);
    // Settings, phone prefix, placeholder path, decimal symbol, clean document, placeholder picture.
    wq::prepareRun(window.app(), storage, wq::LocaleDecimalSymbol());
    // The options dialog once per program version, before the command line is handled.
    wq::showOptionsOnFirstRun(window.app(), storage, &window);
    // Opens the named file, or rewrites it unattended and ends the program.
    wq::handleCommandLine(window.app(), commandLine, &wq::loadGpiIcon);
    window.show();
    return application.exec();
}
