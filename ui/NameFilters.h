#pragma once

#include <QString>
#include <QStringList>

namespace foldwright::ui {

// Turns a file-type filter of "description|pattern" pairs ("Text Files (*.txt)|*.txt") into
// Qt's name filters ("Text Files (*.txt)"). Patterns within a pair are separated by ';'. A
// description that already ends in its patterns is kept as it stands, so they are not shown
// twice; any other description gets them appended in parentheses, which is where Qt reads
// them; an empty description gives the patterns alone. A pair without a pattern, or a
// description left without one at the end, is dropped.
QStringList NameFiltersFromFilter(const QString& filter);

}  // namespace foldwright::ui
