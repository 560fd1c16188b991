#pragma once

#include "context/UserInterface.h"

#include <QCoreApplication>

#include <cstdlib>

namespace wq::bench {

// For benchmarks of the real window: answers every question with its first button and lets
// events run as the real one does.
class QuietUserInterface : public UserInterface {
public:
    Answer showMessage(const Message& m) override
    {
        return m.buttons == MessageButtons::Ok || m.buttons == MessageButtons::OkCancel ? Answer::Ok
                                                                                       : Answer::Yes;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest&) override { return {}; }
    std::optional<QString> askSaveFile(const SaveDialogRequest&) override { return {}; }
    void beep() override {}
    void processEvents() override { QCoreApplication::processEvents(); }
    void pushBusyCursor() override {}
    void popBusyCursor() override {}

protected:
    void exitProcess(int exitCode) override { std::exit(exitCode); }
};

} // namespace wq::bench
