// The settings dialog: the controls that show SaverSettings, the scroll-bar mirrors, the colour
// picker and the buttons that save, reset or leave.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>

#include "qt/platform/ScreenMetrics.h"
#include "settings/SettingsLayout.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TextStore;
struct Variables;

// A picture box that shows nothing but its back colour, inside a sunken border.
class ColourSwatch : public QFrame {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent);
    void SetBackColor(int32_t packed);
    int32_t BackColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backColour_;
};

// The picture box with the gradient image, its inner area exactly the image.
class GradientBox : public QFrame {
    Q_OBJECT

public:
    explicit GradientBox(QWidget* parent);
    // The packed colour shown at a point of the image; nothing outside it.
    std::optional<int32_t> Point(double x, double y) const;
    const QImage& Image() const { return image_; }

    std::function<void(double x, double y)> onMouseDown;
    std::function<void(double x, double y)> onMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointF ImagePosition(const QPointF& widgetPosition) const;
    QImage image_;
};

class frmSettings : public QDialog {
    Q_OBJECT

public:
    // endProgram ends the program at once; it is called exactly once, from Form_Unload.
    frmSettings(Variables& variables, TextStore& store, std::function<void()> endProgram,
                QWidget* parent = nullptr);
    ~frmSettings() override;

    bool Ended() const { return ended_; }
    // The message shown after a failed save, while it is open.
    QMessageBox* SaveErrorBox() const;

    static const QString kCaption;

public slots:
    void reject() override;  // Esc

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void Form_Load();
    void ShowSettings();
    void Unload();
    void Form_Unload();

    void HScroll1_Change();
    void HScroll2_Change();
    void HScroll3_Change();
    void HScroll4_Change();
    void DesktopBackgroundCheck_Click();
    void DefaultButton_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void GradientPicture_MouseDown(double X, double Y);
    void GradientPicture_MouseMove(double X, double Y);

    void Place(QWidget& control, const TwipsRect& twips) const;
    QLabel* AddLabel(const char* name, const QString& text, const TwipsRect& twips,
                     Qt::Alignment alignment, bool opaque);
    QLineEdit* AddNumberBox(const char* name, const TwipsRect& twips);
    QScrollBar* AddScrollBar(const char* name, const TwipsRect& twips, ScrollRange range);
    QPushButton* AddButton(const char* name, const QString& text, const TwipsRect& twips);

    Variables& variables_;
    TextStore& store_;
    std::function<void()> endProgram_;
    ScreenMetrics metrics_;
    bool ended_ = false;
    QPointer<QMessageBox> saveError_;

    GradientBox* GradientPicture = nullptr;
    ColourSwatch* CurrentColorPicture = nullptr;
    ColourSwatch* NewColorPicture = nullptr;
    QCheckBox* DesktopBackgroundCheck = nullptr;
    QLineEdit* txtOverallSpeed = nullptr;
    QScrollBar* HScroll4 = nullptr;
    QPushButton* DefaultButton = nullptr;
    QScrollBar* HScroll3 = nullptr;
    QLineEdit* txtJumpSpeed = nullptr;
    QScrollBar* HScroll2 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* Picture1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    QLineEdit* txtObjectSize = nullptr;
    QLineEdit* txtNumberOfObjects = nullptr;
    QComboBox* cmbObjectTint = nullptr;
};
