// Unit fXOLRC: TForm1, the tool's one window. Two fields and a button; a click runs
// the shared click flow with the save dialog and the message boxes of this unit.
#pragma once

#include <QRect>
#include <QTranslator>
#include <QWidget>
#include <cstdint>
#include <span>

#include "click_flow.h"
#include "save_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace xolrc {

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The window with the built-in run template.
    TForm1();
    // The window with another template, held in eData1 until the window goes.
    explicit TForm1(std::span<const std::uint8_t> templateBytes);
    ~TForm1() override;

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window's components, as designed; the widgets belong to the window.
    QLineEdit* edtProgram = nullptr;
    QLineEdit* edtCmdLine = nullptr;
    QLabel* lblProgram = nullptr;
    QLabel* lblCmdLine = nullptr;
    QPushButton* btnCreatePgm = nullptr;
    QLabel* Label1 = nullptr;
    // The run template the window hands out: the built-in one, compiled into the program,
    // which lives as long as the window does.
    std::span<const std::uint8_t> eData1;
    SaveDialog SaveDialog1;

public slots:
    void btnCreatePgmClick();

protected:
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void loadQtTranslations();
    void layOutForTexts();
    void fitOuterSizeToFrame();

    // Qt's own texts (the file dialog's labels and buttons, the error box's OK) in the
    // user's language, where the system has them; installed while the window is there.
    QTranslator qtTranslations_;
    ClickFlow clickFlow_;
    // The outer frame: the designed one, widened where a label's face needs it and moved
    // where the screen's available area needs it.
    QRect outerFrame_;
    // Set once the window manager has reported a frame and the client size has been
    // made to fit the outer size.
    bool outerSizeFitted_ = false;
    bool fitQueued_ = false;
};

}  // namespace xolrc
