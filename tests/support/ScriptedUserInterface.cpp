#include "support/ScriptedUserInterface.h"

namespace wq::test {

namespace {
Answer defaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return Answer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return Answer::Yes;
    }
    return Answer::Ok;
}
} // namespace

Answer ScriptedUserInterface::showMessage(const Message& message)
{
    messages.push_back(message);
    if (message.buttons == MessageButtons::Ok || answers.empty())
        return defaultAnswer(message.buttons);
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedUserInterface::inputBox(const QString& prompt, const QString& title,
                                                       const QString&)
{
    inputPrompts << prompt + QLatin1Char('|') + title;
    if (inputs.empty())
        return std::nullopt;
    auto answer = inputs.front();
    inputs.pop_front();
    return answer;
}

std::optional<OpenDialogResult> ScriptedUserInterface::askOpenFile(const OpenDialogRequest& request)
{
    openRequests.push_back(request);
    if (openAnswers.empty())
        return std::nullopt;
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedUserInterface::askSaveFile(const SaveDialogRequest& request)
{
    saveRequests.push_back(request);
    if (saveAnswers.empty())
        return std::nullopt;
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

void ScriptedUserInterface::pushBusyCursor()
{
    ++busyDepth;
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
