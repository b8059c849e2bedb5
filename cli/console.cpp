/*
 * Takes the arguments and writes console text through the wide Windows calls; elsewhere argv is
 * decoded and each write is left to the caller by returning NotAConsole.
 */
#include "cli/console.h"

#include <QString>
#include <string>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

QStringList ProgramArguments(int argc, char **argv)
{
    QStringList arguments;
#ifdef _WIN32
    int count = 0;
    // Null on failure, and then the argv loop below serves instead.
    if (LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

ConsoleWrite WriteToConsole(std::FILE *stream, const QByteArray &utf8)
{
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which tells them from a console.
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return ConsoleWrite::NotAConsole;
    // WriteConsoleW bypasses stdio's buffer, so text still held there must go out first to keep
    // the order.
    std::fflush(stream);
    const std::wstring text = QString::fromUtf8(utf8).toStdWString();
    DWORD written = 0;
    const bool whole = WriteConsoleW(handle, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    return whole ? ConsoleWrite::Written : ConsoleWrite::Failed;
#else
    (void)stream;
    (void)utf8;
    return ConsoleWrite::NotAConsole;
#endif
}
