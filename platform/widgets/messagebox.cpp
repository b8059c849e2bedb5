#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
MessagePresenter presenter;

void ShowRealBox(const MessageBoxRequest &request)
{
    QMessageBox box(request.kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    request.caption, request.text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
} // namespace

MessagePresenter SetMessagePresenter(MessagePresenter replacement)
{
    MessagePresenter previous = presenter;
    presenter = std::move(replacement);
    return previous;
}

void ShowMessageBox(MessageKind kind, const QString &caption, const QString &text)
{
    const MessageBoxRequest request{kind, caption, text};
    if (presenter)
        presenter(request);
    else
        ShowRealBox(request);
}

void ShowMessage(MessageKind kind, const QString &text)
{
    ShowMessageBox(kind, kind == MessageKind::Error ? QStringLiteral("Error") : QStringLiteral("Information"),
                   text);
}
