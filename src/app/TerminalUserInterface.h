#pragma once

#include "context/UserInterface.h"

#include <cstdio>

namespace wq {

// For unattended runs without a display: messages go to standard error as caption, colon and
// text; every question takes its safe answer (No or Cancel, so nothing is overwritten against
// the user's will) and says which one it took.
class TerminalUserInterface : public UserInterface {
public:
    explicit TerminalUserInterface(std::FILE* out = stderr) : out_(out) {}

    Answer showMessage(const Message& message) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest&) override { return std::nullopt; }
    std::optional<QString> askSaveFile(const SaveDialogRequest&) override { return std::nullopt; }
    void beep() override {}
    void processEvents() override {}
    void pushBusyCursor() override {}
    void popBusyCursor() override {}

    static Answer safeAnswer(MessageButtons buttons);
    // The answer as the run reports it: "OK", "Cancel", "Yes" or "No".
    static QString answerName(Answer answer);

protected:
    void exitProcess(int exitCode) override;

private:
    void print(const QString& text);

    std::FILE* out_;
};

} // namespace wq
