#pragma once
// A failure's message as the user reads it, in the error box or on the command line.
#include <QString>

// The message with a full stop added when its last character sorts after ".".
QString WithFullStop(const QString &message);
