#include "ui/qt/frmMain.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <utility>

#include "conversion/RunConversion.h"
#include "ui/Centring.h"
#include "ui/qt/ApplicationIdentity.h"
#include "ui/qt/BusyCursor.h"
#include "ui/qt/CommonDialog.h"
#include "ui/qt/FrameExtents.h"
#include "ui/qt/LabelCaption.h"
#include "ui/qt/PlatformFileDialog.h"
#include "ui/qt/ProgramIcon.h"
#include "ui/qt/Twips.h"

namespace foldwright::ui {

namespace {

constexpr TwipsSize ClientArea{6495, 2280};
constexpr char TextFileFilter[] = "Text Files (*.txt)|*.txt";

QFont DesignFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// Enter presses a focused button as Space does; outside dialogs Qt needs to be told.
QPushButton* AddButton(QWidget* window, const char* name, const char* caption, TwipsRect place) {
    auto* button = new QPushButton(QString::fromUtf8(caption), window);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(TwipsToPixels(place));
    button->setAutoDefault(true);
    button->setDefault(false);
    return button;
}

// Labels draw their caption on one line straight onto the window's background, top-left
// aligned, and never take the focus.
QLabel* AddLabel(QWidget* window, const char* name, const QString& caption, TwipsRect place) {
    auto* label = new QLabel(window);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(TwipsToPixels(place));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(false);
    label->setFocusPolicy(Qt::NoFocus);
    SetLabelCaption(*label, caption);
    return label;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A caption as the path the core opens: the bytes the file system knows the file by.
std::string ToCorePath(const QString& caption) {
    return QFile::encodeName(caption).toStdString();
}

}  // namespace

frmMain::frmMain()
    : frmMain(nullptr, [](QWidget* owner, const FileDialogRequest& request) {
          return RunPlatformFileDialog(owner, request);
      }) {}

frmMain::frmMain(MessageBoxService& messages, FileDialogRunner fileDialog)
    : frmMain(&messages, std::move(fileDialog)) {}

frmMain::frmMain(MessageBoxService* messages, FileDialogRunner fileDialog)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      windowMessages_(this),
      messages_(messages != nullptr ? *messages : windowMessages_) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf8(ApplicationName));
    setWindowIcon(ProgramIcon());
    setFixedSize(TwipsToPixels(ClientArea.width), TwipsToPixels(ClientArea.height));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    // The labels draw straight onto the white background, so their text is the default black
    // whatever the colour scheme; buttons and the text box keep the scheme's colours.
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);
    setFont(DesignFont());

    // Created in the order of the tab index, which is also Qt's focus chain.
    const QString none = FromUtf8(NoFileMarker);
    cmdSource = AddButton(this, "cmdSource", "Select source file", {120, 120, 1695, 375});
    cmdSave = AddButton(this, "cmdSave", "Set save file", {120, 600, 1695, 375});
    lblSource = AddLabel(this, "lblSource", none, {1920, 180, 570, 240});
    lblSave = AddLabel(this, "lblSave", none, {1920, 660, 570, 240});
    cmdConvert = AddButton(this, "cmdConvert", "Convert file", {1620, 1800, 1455, 375});
    Label2 = AddLabel(this, "Label2", QStringLiteral("Line width (in characters):"),
                      {1920, 1200, 2235, 240});
    txtLW = new QLineEdit(QStringLiteral("70"), this);
    txtLW->setObjectName(QStringLiteral("txtLW"));
    txtLW->setGeometry(TwipsToPixels(TwipsRect{4200, 1140, 315, 360}));
    txtLW->setMaxLength(2);
    cmdAbout = AddButton(this, "cmdAbout", "About", {3360, 1800, 1455, 375});
    CD = new CommonDialog(this, std::move(fileDialog));
    CD->setObjectName(QStringLiteral("CD"));

    setTabOrder(cmdSource, cmdSave);
    setTabOrder(cmdSave, cmdConvert);
    setTabOrder(cmdConvert, txtLW);
    setTabOrder(txtLW, cmdAbout);
    cmdSource->setFocus();

    connect(cmdSource, &QPushButton::clicked, this, &frmMain::cmdSource_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMain::cmdSave_Click);
    connect(cmdConvert, &QPushButton::clicked, this, &frmMain::cmdConvert_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &frmMain::cmdAbout_Click);
}

void frmMain::frmMain_Load() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect full = screen->geometry();
    const QMargins frame = FrameBeforeShow(*this);
    const QSize outer = size().grownBy(frame);
    const TwipsPosition place =
        CentredPosition({PixelsToTwips(full.width()), PixelsToTwips(full.height())},
                        {PixelsToTwips(outer.width()), PixelsToTwips(outer.height())});
    // The primary screen need not start at the desktop's origin; the place is on it. The place
    // is that of the frame, and the client area stands inside the frame.
    const QPoint frameCorner(full.left() + TwipsToPixels(place.left),
                             full.top() + TwipsToPixels(place.top));
    setGeometry(QRect(frameCorner + QPoint(frame.left(), frame.top()), size()));
}

void frmMain::cmdSource_Click() {
    ChooseFile(&CommonDialog::ShowOpen, *lblSource);
}

void frmMain::cmdSave_Click() {
    ChooseFile(&CommonDialog::ShowSave, *lblSave);
}

void frmMain::ChooseFile(bool (CommonDialog::*showDialog)(), QLabel& label) {
    CD->Filter = QString::fromUtf8(TextFileFilter);
    if (!(CD->*showDialog)()) {
        return;
    }
    SetLabelCaption(label, CD->FileName());
}

void frmMain::cmdConvert_Click() {
    BusyCursor busy(messages_);
    RunConversion(ToCorePath(lblSource->text()), ToCorePath(lblSave->text()),
                  txtLW->text().toStdString(), busy);
}

void frmMain::cmdAbout_Click() {
    messages_.ShowMessage(AboutMessage(), ReportStyle);
}

}  // namespace foldwright::ui
