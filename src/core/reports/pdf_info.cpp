#include "reports/pdf_info.h"

#include <QRegularExpression>

namespace kv {

QByteArray pdfTextString(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    out += '>';
    return out;
}

QByteArray pdfWithDocumentInfo(const QByteArray& pdf, const QVector<std::pair<QByteArray, QString>>& entries) {
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
    if (trailerAt < 0 || startxrefAt < trailerAt) return {};
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startxrefAt - trailerAt));
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const auto prev =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(QString::fromLatin1(pdf.mid(startxrefAt, 64)));
    if (!size.hasMatch() || !root.hasMatch() || !prev.hasMatch()) return {};
    const qint64 object = size.captured(1).toLongLong();

    QByteArray out = pdf;
    if (!out.endsWith('\n')) out += '\n';
    const qint64 objectAt = out.size();
    out += QByteArray::number(object) + " 0 obj\n<<\n";
    for (const auto& e : entries) out += '/' + e.first + ' ' + pdfTextString(e.second) + '\n';
    out += ">>\nendobj\n";
    const qint64 xrefAt = out.size();
    out += "xref\n" + QByteArray::number(object) + " 1\n";
    out += QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n\r\n";
    out += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.captured(1).toLatin1() +
           "\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + prev.captured(1).toLatin1() + "\n>>\n";
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

}  // namespace kv
