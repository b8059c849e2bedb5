#pragma once
// Texts inside error messages: the user's own text as a message quotes it, and a failure's
// message as the user reads it.
#include <QString>
#include <exception>
#include <string>

// The text with every character shown: control characters and lone UTF-16 surrogates, which a
// message box would drop or the conversion to UTF-8 would turn into '?', are written as escapes
// (\0, \t, \n, \r, \uXXXX); a text too long to read in a box is cut in the middle with "…".
QString ShownText(const QString &text);
// The same, as UTF-8 for an exception's message.
std::string ShownTextUtf8(const QString &text);

// A failure's whole message: an Exception's as it was built, NUL characters included;
// otherwise what() says.
QString ErrorText(const std::exception &error);
