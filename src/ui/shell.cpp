#include "ui/shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#include "ui/messages.h"

namespace kv {
namespace {
// How long an opener may take to start.
constexpr int kOpenerStartMs = 2500;

Shell::Handler& handler() {
    static Shell::Handler h;
    return h;
}

bool sandboxed() { return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP"); }

// The desktop's answer for one URL. QDesktopServices only says whether it could
// start the opener, so where the desktop's "xdg-open" is at hand it is run here
// and its exit code read: a file type that no program is registered for is then
// a failure, not a silent nothing. The opener may take its time to fail (a busy
// desktop, a slow share); its failure is reported when it comes, over the form
// that asked if it is still there.
bool desktopOpen(const QUrl& url, const QString& failure, QWidget* parent) {
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!sandboxed()) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty()) {
            const QPointer<QWidget> over(parent);
            return Shell::runOpener(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)},
                                    [failure, over] { Messages::warning(failure, over.data()); });
        }
    }
#endif
    return QDesktopServices::openUrl(url);
}
}  // namespace

QUrl Shell::urlFor(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('"'));
    t = t.trimmed();
    const QString lower = t.toLower();
    if (lower.startsWith(QLatin1String("mailto:")) || lower.startsWith(QLatin1String("http://")) ||
        lower.startsWith(QLatin1String("https://")))
        return QUrl(t, QUrl::TolerantMode);
    if (lower.startsWith(QLatin1String("www."))) return QUrl(QStringLiteral("https://") + t, QUrl::TolerantMode);
    return QUrl::fromLocalFile(t);
}

bool Shell::open(const QString& text, QWidget* parent) { return openUrl(urlFor(text), parent); }

bool Shell::openUrl(const QUrl& url, QWidget* parent) { return openUrl(url, failureText(url), parent); }

bool Shell::openUrl(const QUrl& url, const QString& failure, QWidget* parent) {
    bool opened = false;
    if (url.isValid() && !url.isEmpty()) opened = handler() ? handler()(url) : desktopOpen(url, failure, parent);
    if (!opened) Messages::warning(failure, parent);
    return opened;
}

QString Shell::failureText(const QUrl& url) {
    const QString hint = QStringLiteral("\n\r\n\r");
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(
                   "Attenzione: non \u00e8 stato possibile preparare il messaggio di posta elettronica "
                   "per \"") +
               url.path() + QStringLiteral("\".") + hint +
               QStringLiteral(
                   "Accertarsi che sul computer sia installato e configurato un programma di posta "
                   "elettronica.");
    if (!url.isLocalFile() && !url.scheme().isEmpty())
        return QString::fromUtf8("Attenzione: non \u00e8 stato possibile aprire l'indirizzo \"") +
               url.toDisplayString() + QStringLiteral("\".") + hint +
               QStringLiteral(
                   "Accertarsi che sul computer sia installato un programma per la navigazione in "
                   "Internet.");
    return QString::fromUtf8("Attenzione: non \u00e8 stato possibile aprire il file \"") +
           QDir::toNativeSeparators(url.toLocalFile()) + QStringLiteral("\".") + hint +
           QStringLiteral(
               "Accertarsi che il file sia presente e che sul computer sia installato un programma in "
               "grado di aprirlo.");
}

QString Shell::fileNotice(const QString& notice, const QString& path, const QString& question) {
    return notice + QString::fromUtf8("\r\n\r\nIl file \u00e8 stato salvato in:\r\n") +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QStringLiteral("\r\n\r\n") + question;
}

bool Shell::offerFile(const QString& notice, const QString& path, const QString& question, QWidget* parent) {
    if (!Messages::question(fileNotice(notice, path, question), parent)) return false;
    openPath(path, parent);
    return true;
}

QUrl Shell::mailto(const QString& address, const QString& subject, const QString& body) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery q;
    if (!subject.isEmpty())
        q.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    if (!body.isEmpty()) q.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    if (!q.isEmpty()) url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

void Shell::setHandler(Handler h) { handler() = std::move(h); }

bool Shell::runOpener(const QString& program, const QStringList& arguments, std::function<void()> failed) {
    // Parented to the application: an opener is freed when it ends, or when the
    // program closes before it does.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(kOpenerStartMs)) {
        delete process;
        return false;
    }
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                         // An opener stopped because the program is closing has not failed.
                         const bool ok = status == QProcess::NormalExit && exitCode == 0;
                         if (!ok && failed && !QCoreApplication::closingDown()) failed();
                         process->deleteLater();
                     });
    return true;
}

}  // namespace kv
