#pragma once

#include <QString>
#include <QStringList>

namespace foldwright::ui {

// Turns a file-type filter of "description|pattern" pairs ("Text Files (*.txt)|*.txt") into
// Qt's name filters ("Text Files (*.txt)"). A pattern may list several, separated by ';'; Qt
// wants them separated by blanks, in parentheses at the end of the description. A description
// that already ends in its patterns keeps them there, so they are not shown twice; any other
// description gets them appended; an empty one gives the patterns alone. A pair with an empty
// pattern, and a description left without a pattern at the end, are dropped.
QStringList NameFiltersFromFilter(const QString& filter);

}  // namespace foldwright::ui
