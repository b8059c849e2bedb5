#pragma once
// Qt's own texts in Russian, like every other text of the program: the file dialog's columns,
// places and questions ("… already exists. Do you want to replace it?"), the buttons Qt names,
// the context menu of a text field.
class QTranslator;

// Installs Qt's Russian translations whatever the system's language, from the folder
// "translations" beside the program (where the Windows zip carries them) or else from Qt's own
// translations folder (Debian's qt6-translations-l10n). Returns the translator installed, owned
// by the application, or nullptr when neither folder holds them: Qt's texts then stay English.
QTranslator *InstallRussianQtTranslations();
