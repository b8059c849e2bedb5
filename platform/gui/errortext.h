#pragma once
// A failure's message as the user reads it, in the error box or on the command line, and the
// user's own text as a message quotes it.
#include <QString>
#include <exception>
#include <string>

// The message with a full stop added when its last character sorts after ".".
QString WithFullStop(const QString &message);

// A failure's whole message: an Exception's as it was built, NUL characters included;
// otherwise what() says.
QString ErrorText(const std::exception &error);

// The same, where the failure is one of the platform's own, a conversion or a floating-point
// operation that no caller worded for the student: a Russian sentence in place of the platform's
// English. The window's error box and morsevib-levels show this.
QString ShownErrorText(const std::exception &error);

// The text with every character shown: control characters and lone UTF-16 surrogates, which a
// message box would drop or the conversion to UTF-8 would turn into '?', are written as escapes
// (\0, \t, \n, \r, \uXXXX); a text too long to read in a box is cut in the middle with "…".
QString ShownText(const QString &text);
// The same, as UTF-8 for an exception's message.
std::string ShownTextUtf8(const QString &text);
