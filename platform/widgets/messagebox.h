#pragma once
// The one seam through which the program shows message boxes (one OK button each).
// Tests replace the presenter with a recorder; the default presenter shows a real modal box.
#include <QString>
#include <functional>

enum class MessageKind { Information, Error };

struct MessageBoxRequest {
    MessageKind kind;
    QString caption;
    QString text;
};

using MessagePresenter = std::function<void(const MessageBoxRequest &)>;

// Installs a presenter and returns the one it replaces; an empty function restores the default.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

// A box with the kind's own caption («Информация» or «Ошибка»), its icon and one OK button.
void ShowMessage(MessageKind kind, const QString &text);
// A box with a caption of the caller's choice.
void ShowMessageBox(MessageKind kind, const QString &caption, const QString &text);
