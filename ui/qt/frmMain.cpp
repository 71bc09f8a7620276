#include "ui/qt/frmMain.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <utility>

#include "ui/Centring.h"
#include "ui/Design.h"
#include "ui/PathRoom.h"
#include "ui/qt/ApplicationIdentity.h"
#include "ui/qt/BusyCursor.h"
#include "ui/qt/CommonDialog.h"
#include "ui/qt/DroppedFile.h"
#include "ui/qt/ElidedPath.h"
#include "ui/qt/FrameExtents.h"
#include "ui/qt/LabelCaption.h"
#include "ui/qt/PlatformFileDialog.h"
#include "ui/qt/ProgramIcon.h"
#include "ui/qt/Twips.h"

namespace foldwright::ui {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont DesignFont() {
    QFont font(FromUtf8(WindowFont.face));
    font.setPointSizeF(WindowFont.points);
    font.setWeight(static_cast<QFont::Weight>(WindowFont.weight));
    font.setItalic(WindowFont.italic);
    font.setUnderline(WindowFont.underline);
    font.setStrikeOut(WindowFont.strikeOut);
    return font;
}

// Enter presses a focused button as Space does; outside dialogs Qt needs to be told.
QWidget* AddButton(QWidget* window, const ControlDesign& design) {
    auto* button = new QPushButton(FromUtf8(design.caption), window);
    button->setGeometry(TwipsToPixels(design.place));
    button->setAutoDefault(true);
    button->setDefault(false);
    return button;
}

// Labels draw their caption on one line straight onto the window's background, top-left
// aligned, and never take the focus.
QWidget* AddLabel(QWidget* window, const ControlDesign& design) {
    auto* label = new QLabel(window);
    label->setGeometry(TwipsToPixels(design.place));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(false);
    label->setFocusPolicy(Qt::NoFocus);
    SetLabelCaption(*label, FromUtf8(design.caption));
    return label;
}

QWidget* AddTextBox(QWidget* window, const ControlDesign& design) {
    auto* box = new QLineEdit(FromUtf8(design.caption), window);
    box->setGeometry(TwipsToPixels(design.place));
    if (design.maxLength > 0) {
        box->setMaxLength(design.maxLength);
    }
    return box;
}

QWidget* AddControl(QWidget* window, const ControlDesign& design) {
    QWidget* control = nullptr;
    switch (design.kind) {
        case ControlKind::CommandButton:
            control = AddButton(window, design);
            break;
        case ControlKind::Label:
            control = AddLabel(window, design);
            break;
        case ControlKind::TextBox:
            control = AddTextBox(window, design);
            break;
    }
    control->setObjectName(FromUtf8(design.name));
    return control;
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
      CD(new CommonDialog(this, std::move(fileDialog))),
      commands_(*this, messages) {
    setObjectName(FromUtf8(WindowName));
    setWindowTitle(FromUtf8(WindowCaption));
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

    // Created in the order of the tab index, which is also the focus chain; the labels take no
    // focus and so drop out of it.
    QWidget* previous = nullptr;
    for (const ControlDesign& design : Controls) {
        QWidget* control = AddControl(this, design);
        controls_.push_back(control);
        if (control->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
    CD->setObjectName(QStringLiteral("CD"));
    for (const PathChoice& choice : PathChoices) {
        paths_[choice.label] = FromUtf8(Control(choice.label).caption);
    }
    setAcceptDrops(true);
    connectButtons();
    relateForScreenReaders();
    control<QWidget>(ControlId::cmdSource).setFocus();
}

// A file button's clicks go to its path label, which they write: Qt tells screen readers that
// the button controls the label by the receivers of its clicks.
void frmMain::connectButtons() {
    for (const ControlDesign& design : Controls) {
        if (design.kind != ControlKind::CommandButton) {
            continue;
        }
        QObject* receiver = this;
        for (const PathChoice& choice : PathChoices) {
            if (choice.button == IdOf(design)) {
                receiver = &control<QLabel>(choice.label);
            }
        }
        connect(&control<QPushButton>(IdOf(design)), &QPushButton::clicked, receiver,
                [this, id = IdOf(design)] { commands_.Click(id); });
    }
}

// The line-width box takes its accessible name from the label in front of it, which has no
// access key, so the buddy changes nothing else. A path label cannot be its button's buddy (an
// '&' in a path would turn into an access key), so the button's description reads its path.
void frmMain::relateForScreenReaders() {
    control<QLabel>(ControlId::Label2).setBuddy(&control<QWidget>(ControlId::txtLW));
    for (const PathChoice& choice : PathChoices) {
        describeByItsPath(choice);
    }
}

void frmMain::describeByItsPath(const PathChoice& choice) {
    control<QWidget>(choice.button).setAccessibleDescription(paths_.at(choice.label));
}

template <typename W>
W& frmMain::control(ControlId id) const {
    return *static_cast<W*>(controls_.at(static_cast<std::size_t>(id)));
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

bool frmMain::ShowFileDialog(FileDialogKind kind, std::string_view filter) {
    CD->Filter = FromUtf8(filter);
    return kind == FileDialogKind::Open ? CD->ShowOpen() : CD->ShowSave();
}

bool frmMain::TakeSource(const QString& path) {
    return commands_.TakeSource(ToCorePath(path));
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void frmMain::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = DroppedFile(*event->mimeData());
    if (file && TakeSource(*file)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void frmMain::SetChosenFile(const std::string& path) {
    CD->SetFileName(QFile::decodeName(QByteArray::fromStdString(path)));
}

// The label shows what fits of the path, and the whole of it when pointed at; the commands
// and screen readers take the whole path.
void frmMain::SetCaptionToChosenFile(ControlId label) {
    const QString& path = CD->FileName();
    paths_[label] = path;
    auto& shown = control<QLabel>(label);
    const QString caption = ElidedPath(shown.fontMetrics(), path, TwipsToPixels(PathRoom(label)));
    SetLabelCaption(shown, caption);
    shown.setToolTip(caption == path ? QString() : path);
    for (const PathChoice& choice : PathChoices) {
        if (choice.label == label) {
            describeByItsPath(choice);
        }
    }
}

std::string frmMain::PathCaption(ControlId label) const {
    return ToCorePath(paths_.at(label));
}

std::string frmMain::Text(ControlId textBox) const {
    return control<QLineEdit>(textBox).text().toStdString();
}

void frmMain::WhileBusy(MessageBoxService& messages,
                        const std::function<void(MessageBoxService&)>& work) {
    BusyCursor busy(messages);
    work(busy);
}

}  // namespace foldwright::ui
