// Qt's own dialogs speak Russian inside the Russian program, whatever the system's language.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

#include "platform/widgets/qtdialogsettings.h"
#include "platform/widgets/qttranslations.h"

TEST(QtTranslations, QtsOwnDialogsSpeakRussianWhateverTheLocale)
{
    const QLocale systemLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTranslator *translator = InstallRussianQtTranslations();
    ASSERT_NE(translator, nullptr) << "Qt's Russian translations (Debian's qt6-translations-l10n) are missing";

    // The buttons of the file dialog's question whether to replace a file.
    QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
    // The file dialog's columns, as the program shows it where the desktop has none of its own.
    // Its history, written when it closes, leaves the user's settings as they were.
    const QtDialogSettingsKept kept;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(files, nullptr);
    QStringList columns;
    for (int column = 0; column < files->model()->columnCount(); ++column)
        columns << files->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(columns, QStringList({"Имя", "Размер", "Тип", "Дата изменения"}));
    const QString replace =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    EXPECT_TRUE(replace.contains(QStringLiteral("существует"))) << replace.toStdString();

    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(systemLocale);
}
