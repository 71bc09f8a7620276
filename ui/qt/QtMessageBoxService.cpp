/*
 * Builds a fresh QMessageBox for each call, blocks in its exec() until the user closes it, and
 * translates the outcome into the answer constants of the message box interface.
 */
#include "ui/qt/QtMessageBoxService.h"

#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

#include "ui/qt/ApplicationIdentity.h"

namespace foldwright::ui {

int QtMessageBoxService::ShowMessage(const std::string& text, int style) {
    // With other styles turned away here, whatever is not ReportStyle further down must be the
    // question.
    if (style != ReportStyle && style != QuestionStyle) {
        throw std::invalid_argument("unknown message box style " + std::to_string(style));
    }
    QMessageBox box(QMessageBox::Information, ApplicationName, QString::fromStdString(text),
                    QMessageBox::NoButton, owner_);
    // Texts carry paths, which may hold anything that looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (style == ReportStyle) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return OkAnswer;
    }
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    // Enter therefore answers Yes at first, while closing the box without a choice counts as No.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? YesAnswer : NoAnswer;
}

}  // namespace foldwright::ui
