#pragma once

#include "context/UserInterface.h"

#include <cstdlib>

namespace wq::bench {

// Answers every message with OK and every question with nothing, so the timed work never waits.
class SilentUserInterface : public UserInterface {
public:
    Answer showMessage(const Message&) override { return Answer::Ok; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest&) override { return {}; }
    std::optional<QString> askSaveFile(const SaveDialogRequest&) override { return {}; }
    void beep() override {}
    void processEvents() override {}
    void pushBusyCursor() override {}
    void popBusyCursor() override {}

protected:
    void exitProcess(int code) override { std::exit(code); }
};

} // namespace wq::bench
