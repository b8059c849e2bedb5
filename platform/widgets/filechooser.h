#pragma once
// The one seam through which the program asks the student for the name of a file to save.
// Tests and headless runs replace the chooser; the default one shows a modal file dialog.
#include <QString>
#include <functional>

class QWidget;

struct SaveFileRequest {
    QWidget *parent = nullptr;
    QString caption;
    QString suggestedPath; // folder and name offered at first
    QString filter;        // e.g. "Рисунок PNG (*.png)"
    QString suffix;        // added to a name typed without one, e.g. "png"
};

// Returns the chosen path, or an empty text when the student cancels.
using SaveFileChooser = std::function<QString(const SaveFileRequest &)>;

// Installs a chooser and returns the one it replaces; an empty function restores the default.
SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);

// A chosen path is remembered: the next suggestion is in its folder.
QString ChooseSaveFile(const SaveFileRequest &request);

// Where to offer saving at first: the folder last saved into during this run, else the user's
// pictures or documents folder, and a name that tells the program and the time, so that a
// picture and a table saved after one search pair up and later ones do not overwrite them.
QString SuggestedSavePath(const QString &suffix);
