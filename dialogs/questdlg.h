#pragma once
// The test of ten control questions on the theory that stands between the title screen and the
// main window.
#include <QDialog>
#include <QString>
#include <array>
#include <memory>

class QButtonGroup;

namespace Ui {
class QuestDlg;
}

class TQuestDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int QuestionCount = 10;
    // The right answer of each question: 0 for а), 1 for б), 2 for в), 3 for г).
    static constexpr std::array<int, QuestionCount> AnswerKey{2, 1, 2, 1, 2, 3, 0, 2, 1, 3};
    static QString WrongAnswersText();

    explicit TQuestDlg(QWidget *parent = nullptr);
    ~TQuestDlg() override;

    // The selected answer of question 1..10.
    int ItemIndex(int question) const;
    void SetItemIndex(int question, int index);

    void ReadyBtnClick();
    void HelpBtnClick();

    // However the dialog closes, a help window opened from it closes too.
    void done(int result) override;
    // The close box and the system menu give Cancel.
    void reject() override;

protected:
    // The dialog has neither a default nor a cancel button: Escape does nothing and Enter
    // presses only a button that has the focus.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormClose();

    std::unique_ptr<Ui::QuestDlg> ui;
    std::array<QButtonGroup *, QuestionCount> groups{};
};
