#pragma once

#include "context/UserInterface.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace wq::test {

// Thrown where the real program would end the process, so a test can watch it happen.
struct ProgramEnded {
    int exitCode;
};

// Plays back scripted answers and records everything shown, for exact comparison in tests.
class ScriptedUserInterface : public UserInterface {
public:
    std::vector<Message> messages;
    std::deque<Answer> answers;                         // next answers to message boxes
    std::deque<std::optional<QString>> inputs;          // next answers to input boxes
    std::deque<std::optional<OpenDialogResult>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::vector<OpenDialogRequest> openRequests;
    std::vector<SaveDialogRequest> saveRequests;
    QStringList inputPrompts;
    int beeps = 0;
    int eventPumps = 0;
    int busyDepth = 0;
    int busyMaxDepth = 0;

    Answer showMessage(const Message& message) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest& request) override;
    std::optional<QString> askSaveFile(const SaveDialogRequest& request) override;
    void beep() override { ++beeps; }
    void processEvents() override { ++eventPumps; }
    void pushBusyCursor() override;
    void popBusyCursor() override { --busyDepth; }

    QStringList messageTexts() const;

protected:
    void exitProcess(int exitCode) override { throw ProgramEnded{exitCode}; }

public:
    const Message& lastMessage() const { return messages.back(); }
};

} // namespace wq::test
