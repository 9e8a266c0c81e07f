#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/cp1252.h"
#include "ui/reports/report_output.h"
#include "support/hang_guard.h"

namespace kvtest {

QByteArray readChildPipe(int fd, pid_t pid) {
    QByteArray said;
    char buf[4096];
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kvtest::kHangMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        said.append(buf, n);
    }
    return said;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray madeAs(uid_t user, const std::function<QByteArray()>& make) {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return "no child";
    }
    if (pid == 0) {
        ::close(ends[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
            ::_exit(97);
        const QByteArray text = make();
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::write(ends[1], text.constData() + done, size_t(text.size() - done));
            if (n <= 0) break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    const QByteArray said = readChildPipe(ends[0], pid);
    ::close(ends[0]);
    return said;
}

bool typedAs(uid_t user, const QString& line, gid_t group) {
    if (group == gid_t(-1)) group = user;
    const QByteArray command = line.toUtf8();
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
            ::setresuid(user, user, user) != 0 || ::chdir("/") != 0)
            ::_exit(97);
        ::execl("/bin/sh", "sh", "-c", command.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

bool ArchiveCalls::onJournal(int fd) {
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget().endsWith(QLatin1String(".jrn"));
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

std::vector<PdfWord> pdfWords(const QString& path) {
    const QString xhtml = toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression item(
        QStringLiteral("<page width=|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                       "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    constexpr double mmPerPt = 25.4 / 72;
    std::vector<PdfWord> words;
    int page = -1;
    for (auto it = item.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QPointF topLeft(m.captured(1).toDouble() * mmPerPt, m.captured(2).toDouble() * mmPerPt);
        const QPointF bottomRight(m.captured(3).toDouble() * mmPerPt, m.captured(4).toDouble() * mmPerPt);
        words.push_back({page, text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

::testing::AssertionResult printAsPdf(const kv::PageModel& pages, const QString& path, int dpi) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(dpi);
    printer.setFullPage(true);
    printer.setPageLayout(pages.pageLayout());
    if (printer.resolution() != dpi)
        return ::testing::AssertionFailure() << "the printer takes " << printer.resolution() << " dpi, not " << dpi;
    if (!kv::ReportOutput::paint(pages, &printer))
        return ::testing::AssertionFailure() << "painting on the printer did not start";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult wordsInTheirLines(const kv::PageModel& pages, const QString& path, double tolerance) {
    const std::vector<PdfWord> words = pdfWords(path);
    if (words.empty()) return ::testing::AssertionFailure() << "no words read from " << path.toStdString();
    QStringList faults;
    for (const PdfWord& w : words) {
        if (w.page < 0 || w.page >= pages.pages.size()) {
            faults << QStringLiteral("\"%1\" on page %2, which the model does not have").arg(w.text).arg(w.page + 1);
            continue;
        }
        const QVector<kv::PageText>& texts = pages.pages.at(w.page).texts;
        // The line holding the word: of those whose box holds its start, the one
        // whose middle is nearest the word's.
        int line = -1;
        for (int i = 0; i < texts.size(); ++i) {
            const QRectF& r = texts.at(i).rect;
            if (texts.at(i).text.trimmed().isEmpty() || w.box.left() < r.left() - tolerance ||
                w.box.left() >= r.right() - tolerance || w.box.center().y() < r.top() ||
                w.box.center().y() > r.bottom())
                continue;
            if (line < 0 ||
                qAbs(r.center().y() - w.box.center().y()) < qAbs(texts.at(line).rect.center().y() - w.box.center().y()))
                line = i;
        }
        if (line < 0) {
            faults << QStringLiteral("\"%1\" at %2, %3 mm: no line of the page holds it")
                          .arg(w.text)
                          .arg(w.box.left(), 0, 'f', 2)
                          .arg(w.box.top(), 0, 'f', 2);
            continue;
        }
        double right = texts.at(line).rect.right();
        for (int i = line + 1; i < texts.size() && texts.at(i).continues; ++i) right = texts.at(i).rect.right();
        if (w.box.right() > right + tolerance)
            faults << QStringLiteral(
                          "\"%1\" (page %2, %3: \"%4\" at %5 pt) ends at %6 mm, past its line's end at %7 mm")
                          .arg(w.text)
                          .arg(w.page + 1)
                          .arg(texts.at(line).name, texts.at(line).text)
                          .arg(texts.at(line).font.pointSize)
                          .arg(w.box.right(), 0, 'f', 3)
                          .arg(right, 0, 'f', 3);
    }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.toStdString() << ":\n  "
                                         << faults.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace kvtest
