/*
 * Runs the application-wide services behind one shared object: help commands go to the help
 * viewer, and an exception that reaches the handler becomes an error box. The handler turns the
 * exception into text, closes it with a full stop and shows it under Title.
 */
#include "platform/application.h"

#include "platform/errors.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/messagetext.h"

TApplication &TApplication::Instance()
{
    static TApplication application;
    return application;
}

void TApplication::HelpCommand(int command, unsigned long /*data*/)
{
    if (command == HELP_CONTENTS)
        HelpViewer::Instance().ShowContents(HelpFile);
    else if (command == HELP_QUIT)
        HelpViewer::Instance().Quit();
}

QString TApplication::WithFullStop(const QString &message)
{
    // Compares character codes: letters and digits lie above '.', while a closing '.' or '!' does
    // not, so "Done." stays as it is.
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void TApplication::HandleException(std::exception_ptr error)
{
    QString message;
    try {
        // Rethrowing recovers the exception's type for the handlers below; error must hold an
        // exception.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        message = ErrorText(e);
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    ShowMessageBox(MessageKind::Error, Title, WithFullStop(message));
}
