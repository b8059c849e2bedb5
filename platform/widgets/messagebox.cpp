#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {
MessagePresenter presenter;

// The width the window manager's title bar needs for `caption` whole: the caption in a bold face
// of the desktop's size (as title bars draw it), beside the window's icon and its three buttons.
// Qt's box allows the caption only 50 pixels more than the width of its own text, and a short
// message under the long program title would show «Колебательные со… атомной молекулы».
int CaptionWidth(const QString &caption)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(caption) + 4 * button + 16;
}

void ShowRealBox(const MessageBoxRequest &request)
{
    QMessageBox box(request.kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    request.caption, request.text, QMessageBox::Ok, QApplication::activeWindow());
    // The box takes the width of its layout: a row as wide as the caption needs makes it so.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(request.caption), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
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
    ShowMessageBox(kind, kind == MessageKind::Error ? QStringLiteral("Ошибка") : QStringLiteral("Информация"),
                   text);
}
