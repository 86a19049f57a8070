// The settings dialog on Qt: builds its widgets from the dialog's control table, shows the
// settings form's state and hands what the user does to the form.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

#include "app/Warning.h"
#include "ports/ProgramEnd.h"
#include "qt/platform/ScreenMetrics.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsForm.h"

class QMessageBox;
class TextStore;
struct Variables;

// A picture box that shows nothing but its back colour, inside a sunken border.
class ColourSwatch : public QFrame {
    Q_OBJECT

public:
    ColourSwatch(QWidget* parent, bool sunkenBorder);
    void SetBackColour(int32_t packed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backColour_;
};

// The picture box with the gradient image, its inner area exactly the image. Mouse positions
// are handed on in image pixels, with the button and shift state as the form counts them.
class GradientBox : public QFrame {
    Q_OBJECT

public:
    GradientBox(QWidget* parent, const GradientPixels& pixels, bool sunkenBorder);

    std::function<void(int16_t button, int16_t shift, double x, double y)> onMouseDown;
    std::function<void(int16_t button, int16_t shift, double x, double y)> onMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

class frmSettings : public QDialog, private SettingsWindow, private ProgramEnd {
    Q_OBJECT

public:
    // endProgram ends the program at once; it is called exactly once, when the dialog unloads.
    frmSettings(Variables& variables, TextStore& store, std::function<void()> endProgram,
                WarningSink warn, QWidget* parent = nullptr);
    ~frmSettings() override;

    bool Ended() const { return form_.Ended(); }
    const SettingsForm& Form() const { return form_; }
    // The message shown after a failed save, while it is open.
    QMessageBox* SaveErrorBox() const;

public slots:
    void reject() override;  // Esc

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter, wherever the focus is, goes to the form's rule.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowApplicationIcon(ControlId picture) override;
    void ControlChanged(ControlId control) override;
    void ShowSaveFailed(const std::string& location) override;
    // ProgramEnd
    void EndProgram(int status) override;

    void CreateControls();
    QWidget* CreateControl(const ControlEntry& entry);
    void Place(QWidget& control, const TwipsRect& twips) const;
    QWidget* Widget(ControlId id) const { return controls_[Index(id)]; }
    // The control a widget is, or holds; a label's when none.
    ControlId IdOf(const QWidget* widget) const;
    // The button that Enter presses wears the default border.
    void ShowDefaultButton(ControlId pushed);

    std::function<void()> endProgram_;
    ScreenMetrics metrics_;
    QPointer<QMessageBox> saveError_;
    std::array<QWidget*, kControlCount> controls_{};
    SettingsForm form_;
};
