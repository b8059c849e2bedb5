#pragma once
// The application object: its title (the caption of error boxes and the task-bar text), its
// help file and help command, and the default exception handler that every event handler
// runs under.
#include <QString>
#include <concepts>
#include <exception>
#include <utility>

// Help commands with their customary numbers.
constexpr int HELP_QUIT = 2;
constexpr int HELP_CONTENTS = 3;

class TApplication {
public:
    static TApplication &Instance();

    QString Title;
    QString HelpFile;

    // HELP_CONTENTS opens the help window at the contents of the help book named by HelpFile;
    // HELP_QUIT closes a help window that the program opened. Other commands are ignored.
    void HelpCommand(int command, unsigned long data);

    // The default exception handler: an error box captioned with the title, the error icon,
    // one OK button, and a full stop added when the message's last character sorts after "."
    // (WithFullStop).
    void HandleException(std::exception_ptr error);
};

// Runs a handler so that no exception leaves it: what it throws goes to the default handler
// and the program goes on. Every slot of the program is connected through this wrapper.
template <class Handler>
auto Guarded(Handler handler)
{
    // Constrained so that Qt's connect passes only the signal arguments the handler takes.
    return [handler = std::move(handler)](auto &&...args) mutable
        requires std::invocable<Handler &, decltype(args)...>
    {
        try {
            handler(std::forward<decltype(args)>(args)...);
        } catch (...) {
            TApplication::Instance().HandleException(std::current_exception());
        }
    };
}
