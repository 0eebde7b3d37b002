/*
 * Builds the text of a feedback report and turns it into a mail link. compose() joins the message,
 * the version lines and the tail of the log, and passes the whole through scrubbed() last, so the
 * replacements also reach what the user typed. mailURL() replaces nothing itself and takes the
 * text as compose() left it.
 */
#include "VLFeedbackReport.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>
#include <QtGlobal>

namespace
{

constexpr int kLogLines = 40;

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    // An unset variable reads as empty too, so both cases fall through; with neither set, a home
    // of /home/ann gives "ann".
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    if (name.isEmpty())
        name = QDir::home().dirName();
    return name;
}

} // namespace

QString VLFeedbackReport::scrubbed(const QString& text)
{
    QString result = text;
    static const QRegularExpression secret(
        QStringLiteral("(password|passwd|pass|token|secret|session[ _-]?key|api[ _-]?key|"
                       "auth)(\\s*[:=]\\s*|\\s+)(?!Service\\b)\\S+"),
        QRegularExpression::CaseInsensitiveOption);
    // The keyword and its separator are put back: "password=abc" becomes "password=[removed]".
    result.replace(secret, QStringLiteral("\\1\\2[removed]"));
    static const QRegularExpression email(QStringLiteral("[\\w.+-]+@[\\w-]+(\\.[\\w-]+)+"));
    result.replace(email, QStringLiteral("[e-mail]"));
    const QString home = QDir::homePath();
    // A home of "/" is skipped, as it would turn every slash into "~". The folder goes before the
    // user name, whose replacement could break up the path.
    if (home.size() > 1)
        result.replace(home, QStringLiteral("~"));
    const QString user = userName();
    if (user.size() > 1) {
        const QRegularExpression word(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(user)),
            QRegularExpression::CaseInsensitiveOption);
        result.replace(word, QStringLiteral("[user]"));
    }
    return result;
}

QString VLFeedbackReport::compose(const QString& message, const Versions& versions,
                                  const QStringList& logLines)
{
    QString report = message.trimmed() + QStringLiteral("\n\n-- \n");
    report += QStringLiteral("Vellicor %1, Plaudex %2\n").arg(versions.program, versions.library);
    report += QStringLiteral("Qt %1 (%2)\n")
                  .arg(QString::fromLatin1(qVersion()), QGuiApplication::platformName());
    report += QStringLiteral("%1, kernel %2 (%3)\n")
                  .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(),
                       QSysInfo::currentCpuArchitecture());
    report += QStringLiteral("\nLast log lines:\n");
    // With 100 lines this starts at 60; with 10 the difference is -30, so qMax starts at 0 and
    // takes them all.
    const QStringList last = logLines.mid(qMax(0, int(logLines.size()) - kLogLines));
    report += last.isEmpty() ? QStringLiteral("(none)\n") : last.join(QLatin1Char('\n')) + '\n';
    return scrubbed(report);
}

QUrl VLFeedbackReport::mailURL(const QString& report)
{
    // Unencoded, a "&" or "#" in the report would end the body early.
    return QUrl::fromEncoded(
        "mailto:?subject=" + QUrl::toPercentEncoding(QStringLiteral("Vellicor feedback")) +
        "&body=" + QUrl::toPercentEncoding(report));
}
