/*
 * Each question is recorded first and then answered from the front of its own queue, so a test
 * fills the queues before the operation and compares the records after it. An empty queue is no
 * error: a message box falls back to its default answer, and the other dialogs act as cancelled.
 */
#include "support/ScriptedUserInterface.h"

#include "support/FirstButtonAnswer.h"

namespace wq::test {

namespace {

template <typename T>
T takeFront(std::deque<T>& queue)
{
    // Moved out before the pop, which destroys the element. The queue must not be empty; callers
    // check that.
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

Answer ScriptedUserInterface::showMessage(const Message& message)
{
    messages.push_back(message);
    // A box with only an OK button takes nothing from the script, so notices in between do not
    // shift the answers meant for real questions.
    if (message.buttons == MessageButtons::Ok || answers.empty())
        return message.defaultAnswer.value_or(firstButtonAnswer(message.buttons));
    return takeFront(answers);
}

std::optional<QString> ScriptedUserInterface::inputBox(const QString& prompt, const QString& title,
                                                       const QString&)
{
    inputPrompts << prompt + QLatin1Char('|') + title;
    // A scripted nullopt also means cancelled, and lets a test cancel one box and answer the next.
    return inputs.empty() ? std::nullopt : takeFront(inputs);
}

std::optional<OpenDialogResult> ScriptedUserInterface::askOpenFile(const OpenDialogRequest& request)
{
    openRequests.push_back(request);
    return openAnswers.empty() ? std::nullopt : takeFront(openAnswers);
}

std::optional<QString> ScriptedUserInterface::askSaveFile(const SaveDialogRequest& request)
{
    saveRequests.push_back(request);
    return saveAnswers.empty() ? std::nullopt : takeFront(saveAnswers);
}

void ScriptedUserInterface::pushBusyCursor()
{
    ++busyDepth;
    // The maximum stays after the cursor is popped, so a test can still tell that it was shown.
    busyMaxDepth = std::max(busyMaxDepth, busyDepth);
}

QStringList ScriptedUserInterface::messageTexts() const
{
    QStringList texts;
    for (const auto& m : messages)
        texts << m.text;
    return texts;
}

} // namespace wq::test
