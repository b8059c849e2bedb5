#pragma once
// The command line and the console as Windows has them. Windows hands main() its arguments, and a
// console shows bytes, in the system's ANSI and OEM code pages, where a Russian file name or
// message turns into question marks unless the system runs the Cyrillic ones. The wide command
// line and the console's UTF-16 keep every character. Elsewhere both are UTF-8 already.
#include <QByteArray>
#include <QStringList>
#include <cstdio>

// The arguments after the program's name, as typed.
QStringList ProgramArguments(int argc, char **argv);

enum class ConsoleWrite { NotAConsole, Written, Failed };

// Writes UTF-8 text to `stream` as the console's own characters when `stream` is a Windows
// console. Writes nothing for a file, a pipe, or off Windows, where the bytes go out as they are.
ConsoleWrite WriteToConsole(std::FILE *stream, const QByteArray &utf8);
