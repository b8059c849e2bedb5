#pragma once
// Answers the program's file dialogs with a path set beforehand, instead of showing them, and
// remembers what was asked; the previous chooser comes back when it goes out of scope. An empty
// answer is a cancelled dialog.
#include <QList>
#include <QString>

#include "platform/widgets/filechooser.h"

class ChooserStub {
public:
    ChooserStub()
    {
        previous = SetSaveFileChooser([this](const SaveFileRequest &request) {
            requests.append(request);
            return answer;
        });
    }
    ~ChooserStub() { SetSaveFileChooser(previous); }
    ChooserStub(const ChooserStub &) = delete;
    ChooserStub &operator=(const ChooserStub &) = delete;

    QString answer;
    QList<SaveFileRequest> requests;

private:
    SaveFileChooser previous;
};
