#pragma once
// Records the message boxes a test causes instead of showing them, and restores the previous
// presenter when it goes out of scope.
#include <QList>
#include <QStringList>

#include "platform/widgets/messagebox.h"

class MessageRecorder {
public:
    MessageRecorder()
    {
        previous = SetMessagePresenter([this](const MessageBoxRequest &request) { boxes.append(request); });
    }
    ~MessageRecorder() { SetMessagePresenter(previous); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const MessageBoxRequest &box : boxes)
            texts << box.text;
        return texts;
    }

    QList<MessageBoxRequest> boxes;

private:
    MessagePresenter previous;
};
