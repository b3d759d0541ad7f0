#pragma once

// About Kestra: the program's pictures and an OK button. A hidden button over
// the upper picture brings a third picture in from above the dialog and
// grows it.

#include <QDialog>

class QTimer;

namespace kestra {

class TAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDialog(QWidget* parent);

private:
    void StartGrowing();
    void GrowStep();

    QWidget* Hidden; // picture 1102
    QTimer* Growth;
    int Step = 0;
};

} // namespace kestra
