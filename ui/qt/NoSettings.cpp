#include "ui/qt/NoSettings.h"

#include <QSettings>
#include <QString>

namespace foldwright::ui {

namespace {

// A file, not a folder: a settings file below it can be neither created nor found.
const QString Nowhere = QStringLiteral("/dev/null");

}  // namespace

void KeepNoSettings() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, Nowhere);
        }
    }
}

}  // namespace foldwright::ui
