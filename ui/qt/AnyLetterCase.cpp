/*
 * Rewrites each name filter so that its patterns match either letter case. A filter is split into
 * what it shows and its patterns, the patterns are extended with their folded forms, and the
 * result is appended in a new last pair of parentheses.
 */
#include "ui/qt/AnyLetterCase.h"

#include <QRegularExpression>

namespace foldwright::ui {

namespace {

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "description (patterns)", as Qt's dialogs read a name filter; without the parentheses the
// filter is all patterns.
struct ShownFilter {
    QString shown;
    QString patterns;
};

ShownFilter Split(const QString& nameFilter) {
    // The greedy first group and the anchor at the end select the last pair of parentheses: "Data
    // (old) (*.txt)" yields "*.txt".
    static const QRegularExpression withPatterns(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = withPatterns.match(nameFilter);
    return {nameFilter, match.hasMatch() ? match.captured(2) : nameFilter};
}

QString MatchedPatterns(const QString& patterns) {
    QStringList matched;
    const QStringList own = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    matched.append(own);
    for (const QString& pattern : own) {
        const QString folded = AnyLetterCasePattern(pattern);
        // A pattern without letters to fold, such as "*.*", comes back unchanged and would
        // otherwise be listed twice.
        if (!matched.contains(folded)) {
            matched.append(folded);
        }
    }
    return matched.join(QLatin1Char(' '));
}

}  // namespace

QString AnyLetterCasePattern(const QString& pattern) {
    QString result;
    bool inBrackets = false;
    for (const QChar c : pattern) {
        if (inBrackets || !IsAsciiLetter(c)) {
            result += c;
            // A set already in the pattern is copied as it stands, since nested brackets would
            // break it: "[a-c]x" becomes "[a-c][xX]". The closing bracket is copied too, and
            // folding resumes after it.
            inBrackets = inBrackets ? c != u']' : c == u'[';
            continue;
        }
        result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    }
    return result;
}

QStringList AnyLetterCase(const QStringList& nameFilters) {
    QStringList result;
    for (const QString& nameFilter : nameFilters) {
        const ShownFilter filter = Split(nameFilter);
        result.append(filter.shown + QStringLiteral(" (") + MatchedPatterns(filter.patterns) +
                      QLatin1Char(')'));
    }
    return result;
}

}  // namespace foldwright::ui
