#pragma once

#include <QString>
#include <QStringList>

namespace foldwright::ui {

// Qt's name filters as the file dialogs must be given them to list files whatever the letter
// case of their names ("*.txt" listing "A.TXT" and "b.Txt" too), as the common dialogs of
// Windows do; Qt's own dialog and the GTK dialog match patterns letter for letter on Linux.
// Each filter keeps what it shows ("Text Files (*.txt)") and gets the patterns to match in a
// last pair of parentheses: its own, then each again with every ASCII letter outside brackets
// made a set of both cases ("*.txt *.[tT][xX][tT]"). Qt's own dialog then shows the filter as it
// was only with QFileDialog::HideNameFilterDetails, which drops that last pair; Qt's bridge to
// the GTK dialog shows the description before the first parenthesis, as it always did, and
// matches by the last pair.
QStringList AnyLetterCase(const QStringList& nameFilters);

// `pattern` with every ASCII letter outside brackets made a set of both cases.
QString AnyLetterCasePattern(const QString& pattern);

}  // namespace foldwright::ui
