/*
 * Splits the filter at '|' and walks it in pairs of description and pattern. Each pattern is first
 * brought into Qt's blank-separated form, then joined to its description, unless that description
 * already ends in it.
 */
#include "ui/qt/NameFilters.h"

namespace foldwright::ui {

namespace {

QString QtPatternList(const QString& pattern) {
    QStringList patterns;
    // Blanks around a part and empty parts are dropped: "*.txt; *.log;" becomes "*.txt *.log".
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) {
            patterns.append(trimmed);
        }
    }
    return patterns.join(QLatin1Char(' '));
}

QString NameFilter(const QString& description, const QString& pattern, const QString& patterns) {
    const QString shown = description.trimmed();
    if (shown.isEmpty()) {
        return patterns;  // Qt takes a name filter without parentheses for its patterns
    }
    const QString inParentheses = QLatin1Char('(') + patterns + QLatin1Char(')');
    if (shown.endsWith(inParentheses)) {
        return shown;
    }
    // Qt reads only blank-separated patterns between the parentheses.
    const QString asWritten = QLatin1Char('(') + pattern.trimmed() + QLatin1Char(')');
    // Replaces a list written with semicolons instead of adding a second one: "Text (*.txt;*.log)"
    // becomes "Text (*.txt *.log)".
    if (shown.endsWith(asWritten)) {
        return shown.chopped(asWritten.size()) + inParentheses;
    }
    return shown + QLatin1Char(' ') + inParentheses;
}

}  // namespace

QStringList NameFiltersFromFilter(const QString& filter) {
    QStringList nameFilters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Stops before a description that has no partner: "A|*.a|B" has three parts and yields one
    // filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QtPatternList(parts[i + 1]);
        if (!patterns.isEmpty()) {
            nameFilters.append(NameFilter(parts[i], parts[i + 1], patterns));
        }
    }
    return nameFilters;
}

}  // namespace foldwright::ui
