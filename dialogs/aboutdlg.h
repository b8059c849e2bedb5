#pragma once
// The title screen that opens the program, shown again later as the description box.
#include <QDialog>
#include <memory>

namespace Ui {
class AboutDlg;
}

class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget *parent = nullptr);
    ~TAboutDlg() override;

    // The title bar goes and comes back with the client area and the top-left corner kept, so
    // the window's outer height changes by the height of the caption.
    void HideCaption();
    void ShowCaption();
    bool HasCaption() const;

    // The close box and Alt+F4 give Cancel; nobody looks at the result.
    void reject() override;

protected:
    // OK is the cancel button as well: Escape presses it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateForm();
    void SetCaptionShown(bool shown);

    std::unique_ptr<Ui::AboutDlg> ui;
};
