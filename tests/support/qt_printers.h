#pragma once
// How GoogleTest prints Qt values in a failure message. Every test source gets
// this header first (tests/CMakeLists.txt names it on the compiler's command
// line), so that all of them print a value the same way.
#include <QString>
#include <ostream>

// A text in double quotes, as UTF-8: line breaks, tabs and other control
// characters, the quote and the backslash are written as escapes, so that "\r\n"
// and "\n", or a trailing blank, can be told apart.
inline void PrintTo(const QString& s, std::ostream* os) {
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QLatin1String("\\x") +
                       QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    *os << out.toStdString();
}
