// The settings dialog's controls, load sequence, mirrors, actions and colour picker.
#include "qt/settings/frmSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>
#include <cstdio>

#include "app/DecimalText.h"
#include "app/PackedColour.h"
#include "app/SaverSettings.h"
#include "app/Variables.h"
#include "qt/platform/PackedQColor.h"
#include "qt/app/ApplicationIcon.h"
#include "settings/Gradient.h"
#include "settings/SplitColor.h"
#include "qt/settings/TaskbarHint.h"

namespace L = SettingsLayout;

namespace {

constexpr double kDialogPoints = 8.25;
constexpr double kNumberBoxPoints = 9.75;
constexpr int kSunkenBorder = 2;  // pixels, each side

const QString kArial = QStringLiteral("Arial");
const QString kMsSansSerif = QStringLiteral("MS Sans Serif");

const QString kCredit = QStringLiteral("Glimtuck screensaver, made by Vantorrel");
const QString kCopyright = QStringLiteral("Copyright \u00A9 2026 Vantorrel");
const QString kInvitation =
    QStringLiteral("For more screensavers and information on custom screensavers go to:");
const QString kWebAddress = QStringLiteral("http://www.vantorrel.example");
const QString kNotice = QStringLiteral(
    "WARNING: This program is protected by copyright law. Copying or distributing it, in whole "
    "or in part, without the written permission of Vantorrel is strictly prohibited.\n"
    "\n"
    "E-mail: glimtuck@vantorrel.example\n"
    "\n"
    "Web: http://www.vantorrel.example\n"
    "\n"
    "This software is provided \"as is\", without warranty of any kind, express or implied. In "
    "no event shall Vantorrel be liable for any damage arising from its use.");

QFont Face(const QString& family, double points, bool bold = false) {
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // A face that is not installed takes Arial's place-holder (fontconfig's metric-compatible
    // Liberation Sans) rather than whatever default sans fontconfig would substitute.
    if (family != kArial && !QFontInfo(font).exactMatch()) font.setFamily(kArial);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

int32_t ToPacked(const QColor& colour) {
    return PackColour(colour.red(), colour.green(), colour.blue());
}

QString Decimal(int value) {
    return QString::fromStdString(DecimalText(int16_t(value)));
}

void SetSunkenBorder(QFrame& frame) {
    frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame.setLineWidth(kSunkenBorder);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ColourSwatch::ColourSwatch(QWidget* parent)
    : QFrame(parent), backColour_(palette().color(QPalette::Button)) {
    SetSunkenBorder(*this);
}

void ColourSwatch::SetBackColor(int32_t packed) {
    backColour_ = FromPacked(packed);
    update();
}

int32_t ColourSwatch::BackColor() const {
    return ToPacked(backColour_);
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), backColour_);
    }
    QFrame::paintEvent(event);
}

GradientBox::GradientBox(QWidget* parent)
    : QFrame(parent), image_(kGradientWidth, kGradientHeight, QImage::Format_RGB32) {
    SetSunkenBorder(*this);
    setMouseTracking(true);
    const GradientPixels pixels = MakeGradient();
    for (int y = 0; y < kGradientHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < kGradientWidth; ++x) {
            const int32_t c = pixels[size_t(y) * kGradientWidth + size_t(x)];
            line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    // The box sizes itself to the image plus its border.
    setFixedSize(kGradientWidth + 2 * frameWidth(), kGradientHeight + 2 * frameWidth());
}

std::optional<int32_t> GradientBox::Point(double x, double y) const {
    const int column = static_cast<int>(std::floor(x));
    const int row = static_cast<int>(std::floor(y));
    if (!image_.valid(column, row)) return std::nullopt;
    return ToPacked(image_.pixelColor(column, row));
}

QPointF GradientBox::ImagePosition(const QPointF& widgetPosition) const {
    return widgetPosition - QPointF(contentsRect().topLeft());
}

void GradientBox::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.drawImage(contentsRect().topLeft(), image_);
    }
    QFrame::paintEvent(event);
}

void GradientBox::mousePressEvent(QMouseEvent* event) {
    const QPointF p = ImagePosition(event->position());
    // The border is not part of the picture: a press there picks nothing.
    if (onMouseDown && Point(p.x(), p.y())) onMouseDown(p.x(), p.y());
}

void GradientBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = ImagePosition(event->position());
    if (onMouseMove) onMouseMove(p.x(), p.y());
}

// ---------------------------------------------------------------------------------------------

const QString frmSettings::kCaption = QStringLiteral("  ...::: Glimtuck Settings :::...");

frmSettings::frmSettings(Variables& variables, TextStore& store, std::function<void()> endProgram,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      variables_(variables),
      store_(store),
      endProgram_(std::move(endProgram)),
      metrics_(PrimaryScreenMetrics()) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(kCaption);
    setFont(Face(kArial, kDialogPoints));
    setFixedSize(metrics_.ToPixelsX(kSettingsClientWidthTwips),
                 metrics_.ToPixelsY(kSettingsClientHeightTwips));
    setSizeGripEnabled(false);
    CreateControls();
    SkipTaskbar(*this);
    Form_Load();
}

frmSettings::~frmSettings() = default;

QMessageBox* frmSettings::SaveErrorBox() const {
    return saveError_.data();
}

void frmSettings::Place(QWidget& control, const TwipsRect& twips) const {
    // Edges rather than sizes are converted, so neighbours keep meeting where they meet.
    const int left = metrics_.ToPixelsX(twips.left);
    const int top = metrics_.ToPixelsY(twips.top);
    control.setGeometry(left, top, metrics_.ToPixelsX(twips.left + twips.width) - left,
                        metrics_.ToPixelsY(twips.top + twips.height) - top);
}

QLabel* frmSettings::AddLabel(const char* name, const QString& text, const TwipsRect& twips,
                              Qt::Alignment alignment, bool opaque) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setAutoFillBackground(opaque);
    Place(*label, twips);
    return label;
}

QLineEdit* frmSettings::AddNumberBox(const char* name, const TwipsRect& twips) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(Face(kArial, kNumberBoxPoints, true));
    Place(*box, twips);
    return box;
}

QScrollBar* frmSettings::AddScrollBar(const char* name, const TwipsRect& twips, ScrollRange range) {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(range.minimum, range.minimum);  // design-time value: the minimum
    bar->setRange(range.minimum, range.maximum);
    bar->setSingleStep(kScrollSmallStep);
    bar->setPageStep(kScrollLargeStep);
    // Only the released thumb counts: while it is dragged the box keeps the old number.
    bar->setTracking(false);
    bar->setFocusPolicy(Qt::StrongFocus);
    Place(*bar, twips);
    return bar;
}

QPushButton* frmSettings::AddButton(const char* name, const QString& text, const TwipsRect& twips) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(true);
    Place(*button, twips);
    return button;
}

void frmSettings::CreateControls() {
    const QFont msSansSerif = Face(kMsSansSerif, kDialogPoints);
    constexpr Qt::Alignment kCentred = Qt::AlignHCenter;
    constexpr Qt::Alignment kLeft = Qt::AlignLeft;

    // Created from the bottom of the stacking order up: a later child lies above an earlier
    // one, and the labels lie beneath everything.
    AddLabel("lblObjectTint", QStringLiteral("Object Tint"), L::lblObjectTint, kCentred, true)
        ->setFont(msSansSerif);
    AddLabel("lblNumberOfObjects", QStringLiteral("Objects"), L::lblNumberOfObjects, kCentred, true)
        ->setFont(msSansSerif);
    AddLabel("Label1", QStringLiteral("Size"), L::Label1, kCentred, true)->setFont(msSansSerif);
    AddLabel("lblSpeedRange", QStringLiteral("(1 to 40)"), L::lblSpeedRange, kCentred, true);
    AddLabel("Label2", kCredit, L::Label2, kLeft, false);
    AddLabel("Label3", kCopyright, L::Label3, kLeft, false);
    AddLabel("Label4", kInvitation, L::Label4, kLeft, false);
    AddLabel("Label5", kWebAddress, L::Label5, kLeft, false)
        ->setTextInteractionFlags(Qt::NoTextInteraction);
    AddLabel("Label6", QStringLiteral("(1 to 200)"), L::Label6, kCentred, true);
    AddLabel("Label7", QStringLiteral("Jump Speed"), L::Label7, kCentred, true)
        ->setFont(msSansSerif);
    AddLabel("Label8", QStringLiteral("(1 to 40)"), L::Label8, kCentred, true);
    AddLabel("Label10", QStringLiteral("(1 to 1000)"), L::Label10, kCentred, true);
    AddLabel("Label11", QStringLiteral("Overall Speed"), L::Label11, kCentred, true)
        ->setFont(msSansSerif);
    AddLabel("Label12", QStringLiteral("Click below for New Color"), L::Label12, kCentred, true);
    AddLabel("Label13", QStringLiteral("Current Background Color"), L::Label13, kCentred, true);

    cmbObjectTint = new QComboBox(this);
    cmbObjectTint->setObjectName(QStringLiteral("cmbObjectTint"));
    cmbObjectTint->setEditable(false);  // list only: pick, never type
    cmbObjectTint->setFont(msSansSerif);
    Place(*cmbObjectTint, L::cmbObjectTint);

    txtNumberOfObjects = AddNumberBox("txtNumberOfObjects", L::txtNumberOfObjects);
    txtObjectSize = AddNumberBox("txtObjectSize", L::txtObjectSize);
    cmdOK = AddButton("cmdOK", QStringLiteral("OK"), L::cmdOK);
    cmdOK->setDefault(true);  // Enter presses it unless another button has the focus
    cmdCancel = AddButton("cmdCancel", QStringLiteral("Cancel"), L::cmdCancel);

    Text1 = new QPlainTextEdit(kNotice, this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(true);
    Place(*Text1, L::Text1);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(*Picture1, L::Picture1);

    HScroll1 = AddScrollBar("HScroll1", L::HScroll1, kNumberOfObjectsRange);
    HScroll2 = AddScrollBar("HScroll2", L::HScroll2, kObjectSizeRange);
    txtJumpSpeed = AddNumberBox("txtJumpSpeed", L::txtJumpSpeed);
    HScroll3 = AddScrollBar("HScroll3", L::HScroll3, kJumpSpeedRange);
    DefaultButton = AddButton("DefaultButton", QStringLiteral("Default"), L::DefaultButton);
    HScroll4 = AddScrollBar("HScroll4", L::HScroll4, kOverallSpeedRange);
    txtOverallSpeed = AddNumberBox("txtOverallSpeed", L::txtOverallSpeed);

    DesktopBackgroundCheck = new QCheckBox(QStringLiteral("Transparent Background"), this);
    DesktopBackgroundCheck->setObjectName(QStringLiteral("DesktopBackgroundCheck"));
    Place(*DesktopBackgroundCheck, L::DesktopBackgroundCheck);

    NewColorPicture = new ColourSwatch(this);
    NewColorPicture->setObjectName(QStringLiteral("NewColorPicture"));
    Place(*NewColorPicture, L::NewColorPicture);
    CurrentColorPicture = new ColourSwatch(this);
    CurrentColorPicture->setObjectName(QStringLiteral("CurrentColorPicture"));
    Place(*CurrentColorPicture, L::CurrentColorPicture);
    GradientPicture = new GradientBox(this);
    GradientPicture->setObjectName(QStringLiteral("GradientPicture"));
    GradientPicture->move(metrics_.ToPixelsX(L::GradientPicture.left),
                          metrics_.ToPixelsY(L::GradientPicture.top));

    QWidget* previous = nullptr;
    for (const std::string_view name : kSettingsTabOrder) {
        auto* control =
            findChild<QWidget*>(QString::fromLatin1(name.data(), qsizetype(name.size())));
        if (control == nullptr) continue;
        if (previous != nullptr) setTabOrder(previous, control);
        previous = control;
    }
    cmbObjectTint->setFocus();

    connect(HScroll1, &QScrollBar::valueChanged, this, &frmSettings::HScroll1_Change);
    connect(HScroll2, &QScrollBar::valueChanged, this, &frmSettings::HScroll2_Change);
    connect(HScroll3, &QScrollBar::valueChanged, this, &frmSettings::HScroll3_Change);
    connect(HScroll4, &QScrollBar::valueChanged, this, &frmSettings::HScroll4_Change);
    connect(DesktopBackgroundCheck, &QCheckBox::toggled, this,
            &frmSettings::DesktopBackgroundCheck_Click);
    connect(DefaultButton, &QPushButton::clicked, this, &frmSettings::DefaultButton_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSettings::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSettings::cmdCancel_Click);
    GradientPicture->onMouseDown = [this](double x, double y) { GradientPicture_MouseDown(x, y); };
    GradientPicture->onMouseMove = [this](double x, double y) { GradientPicture_MouseMove(x, y); };
}

void frmSettings::Form_Load() {
    const QImage icon = ApplicationIconImage();
    Picture1->setPixmap(QPixmap::fromImage(icon));
    setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    for (const std::string_view name : kTintNames) {
        cmbObjectTint->addItem(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    ShowSettings();
}

void frmSettings::ShowSettings() {
    const SettingsRecord& s = variables_.SaverSettings;
    // A value outside a control's range (a hand-edited store) shows at the control's nearer
    // end, and the number box shows what its bar shows, so OK stores a value in range.
    CurrentColorPicture->SetBackColor(PackColour(s.RGBColorR, s.RGBColorG, s.RGBColorB));
    DesktopBackgroundCheck->setChecked(s.DesktopBackground == 1);
    // Any other value than 0 or 1 shows unchecked and is held as 0, which the saver treats
    // the same; the box and the record stay equal.
    if (s.DesktopBackground != 0 && s.DesktopBackground != 1) DesktopBackgroundCheck_Click();
    cmbObjectTint->setCurrentIndex(ClampToRange(s.ObjectTint, kObjectTintRange));
    txtNumberOfObjects->setText(Decimal(ClampToRange(s.NumberOfObjects, kNumberOfObjectsRange)));
    HScroll1->setValue(s.NumberOfObjects);
    txtObjectSize->setText(Decimal(ClampToRange(s.ObjectSize, kObjectSizeRange)));
    HScroll2->setValue(s.ObjectSize);
    txtJumpSpeed->setText(Decimal(ClampToRange(s.JumpSpeed, kJumpSpeedRange)));
    HScroll3->setValue(s.JumpSpeed);
    txtOverallSpeed->setText(Decimal(ClampToRange(s.OverallSpeed, kOverallSpeedRange)));
    HScroll4->setValue(s.OverallSpeed);
}

void frmSettings::HScroll1_Change() {
    txtNumberOfObjects->setText(Decimal(HScroll1->value()));
}
void frmSettings::HScroll2_Change() {
    txtObjectSize->setText(Decimal(HScroll2->value()));
}
void frmSettings::HScroll3_Change() {
    txtJumpSpeed->setText(Decimal(HScroll3->value()));
}
void frmSettings::HScroll4_Change() {
    txtOverallSpeed->setText(Decimal(HScroll4->value()));
}

void frmSettings::DesktopBackgroundCheck_Click() {
    variables_.SaverSettings.DesktopBackground = DesktopBackgroundCheck->isChecked() ? 1 : 0;
}

void frmSettings::DefaultButton_Click() {
    if (ended_) return;
    variables_.SaverSettings = DefaultSettings();
    ShowSettings();
}

void frmSettings::cmdOK_Click() {
    if (ended_) return;
    const SettingsRecord& s = variables_.SaverSettings;
    // Store order; the tint and the four numbers come from the controls, not the record.
    const SettingsTexts texts{
        DecimalText(s.DesktopBackground),
        DecimalText(int16_t(cmbObjectTint->currentIndex())),
        txtJumpSpeed->text().toStdString(),
        txtOverallSpeed->text().toStdString(),
        txtObjectSize->text().toStdString(),
        txtNumberOfObjects->text().toStdString(),
        DecimalText(s.RGBColorR),
        DecimalText(s.RGBColorG),
        DecimalText(s.RGBColorB),
    };
    if (SaveSettings(store_, texts)) {
        Unload();
        return;
    }
    // The dialog stays open so nothing the user chose is lost; the old file is still whole.
    const QString location = QString::fromStdString(store_.Location());
    std::fprintf(stderr, "glimtuck: the settings could not be saved to %s\n",
                 location.toLocal8Bit().constData());
    if (saveError_) saveError_->close();
    saveError_ = new QMessageBox(
        QMessageBox::Warning, windowTitle().trimmed(),
        tr("The settings could not be saved to\n%1\n\nCheck that this folder and file can be "
           "written, then press OK again, or press Cancel to leave without saving.")
            .arg(location),
        QMessageBox::Ok, this);
    saveError_->setAttribute(Qt::WA_DeleteOnClose);
    saveError_->setWindowModality(Qt::WindowModal);
    saveError_->open();
}

void frmSettings::cmdCancel_Click() {
    Unload();
}

void frmSettings::reject() {
    cmdCancel_Click();
}

void frmSettings::closeEvent(QCloseEvent* event) {
    event->accept();
    Unload();
}

void frmSettings::Unload() {
    if (ended_) return;
    Form_Unload();
}

void frmSettings::Form_Unload() {
    ended_ = true;
    if (endProgram_) endProgram_();
    // Only reached when the ending returns (a test): nothing of the dialog runs any more.
    hide();
}

void frmSettings::GradientPicture_MouseDown(double X, double Y) {
    if (ended_) return;
    const std::optional<int32_t> colour = GradientPicture->Point(X, Y);
    if (!colour) return;
    CurrentColorPicture->SetBackColor(*colour);
    const std::array<int16_t, 3> c = SplitColor(CurrentColorPicture->BackColor());
    SettingsRecord& s = variables_.SaverSettings;
    s.RGBColorR = c[0];
    s.RGBColorG = c[1];
    s.RGBColorB = c[2];
    ShowSettings();
}

void frmSettings::GradientPicture_MouseMove(double X, double Y) {
    if (ended_) return;
    // Outside the image (a drag that left the box) the preview keeps its last colour.
    if (const std::optional<int32_t> colour = GradientPicture->Point(X, Y)) {
        NewColorPicture->SetBackColor(*colour);
    }
}
