/*
 * Sets the text first and the width second, because the size hint depends on the new caption.
 */
#include "ui/qt/LabelCaption.h"

#include <QLabel>
#include <QString>

namespace foldwright::ui {

void SetLabelCaption(QLabel& label, const QString& caption) {
    label.setText(caption);
    label.resize(label.sizeHint().width(), label.height());
}

}  // namespace foldwright::ui
