#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cerrno>

#include "common/cp1252.h"

namespace kvtest {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

void appendToFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

ArchiveCalls::~ArchiveCalls() { kv::RecordFileCalls::current() = kv::RecordFileCalls::system(); }

void ArchiveCalls::failSize() {
    calls().fstat = [](int, struct ::stat*) {
        errno = EIO;
        return -1;
    };
}

void writeArchive(const QString& path, const std::vector<QByteArray>& records) {
    QByteArray all;
    for (const QByteArray& r : records) all += r;
    writeFile(path, all);
}

void writeArchive(const QString& path, const std::vector<kv::Record>& records) {
    QByteArray all;
    for (const kv::Record& r : records) all += r.bytes();
    writeFile(path, all);
}

ExportedTable readExportedTable(const QString& path) {
    ExportedTable t;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return t;
    t.raw = kv::fromCp1252(file.readAll());
    QTextDocument doc;
    doc.setHtml(t.raw);
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        for (int r = 0; r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                QTextCursor cur = cell.firstCursorPosition();
                cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                row << cur.selectedText();
            }
            t.rows.push_back(row);
        }
    }
    return t;
}

QString toolOutput(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1)) {
        ADD_FAILURE() << program.toStdString() << " did not run: " << p.errorString().toStdString();
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString() << " ended with "
                      << p.exitCode() << ": " << QString::fromUtf8(p.readAllStandardError()).toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& path, const QStringList& options) {
    QString out = toolOutput(QStringLiteral("pdftotext"), QStringList(options) << path << QStringLiteral("-"));
    out.replace(QChar(0xFB03), QStringLiteral("ffi")).replace(QChar(0xFB01), QStringLiteral("fi"));
    out.replace(QChar(0xFB00), QStringLiteral("ff"));
    return out;
}

QString pdfInfo(const QString& path) { return toolOutput(QStringLiteral("pdfinfo"), {path}); }

}  // namespace kvtest
