/*
 * Checks the names stored for report templates and builds file paths from them. rowTemplatePath
 * sorts a row's file name into a stamped layout or a fixed template and passes it to the matching
 * path builder, which checks it again and gives an empty path on refusal. Nothing here touches the
 * disk.
 */
#include "platform/report/TemplatePaths.h"
#include <QDir>
#include <QRegularExpression>

namespace rpt {

bool isValidWindowName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,63}$"));
    return re.match(name).hasMatch();
}

bool isValidStamp(const QString &stamp)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{14}$"));
    // The digits alone are not enough: 20240231120000 fits the pattern but names 31 February, so
    // the date conversion refuses it.
    return re.match(stamp).hasMatch() && QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss")).isValid();
}

bool isValidTemplateFileName(const QString &fileName)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}\\.rmf$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

QString reportFolder(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("ReportFile"));
}

QString layoutPath(const QString &programFolder, const QString &windowName, const QString &stamp)
{
    if (!isValidWindowName(windowName) || !isValidStamp(stamp))
        return {};
    return QDir(reportFolder(programFolder)).filePath(windowName + QLatin1Char('/') + stamp + QStringLiteral(".rmf"));
}

QString fixedTemplatePath(const QString &programFolder, const QString &fileName)
{
    if (!isValidTemplateFileName(fileName))
        return {};
    return QDir(reportFolder(programFolder)).filePath(fileName);
}

bool isFixedTemplateRow(const QString &fileName)
{
    // The stamp test is needed because 14 digits also fit the template pattern. Names come without
    // the extension: "YWD.rmf" would become "YWD.rmf.rmf" and fail.
    return !isValidStamp(fileName) && isValidTemplateFileName(fileName + QStringLiteral(".rmf"));
}

QString rowTemplatePath(const QString &programFolder, const QString &windowName, const QString &fileName)
{
    if (isValidStamp(fileName))
        return layoutPath(programFolder, windowName, fileName);
    if (isFixedTemplateRow(fileName))
        return fixedTemplatePath(programFolder, fileName + QStringLiteral(".rmf"));
    return {};
}

QString nextFreeStamp(const QDateTime &now, const std::function<bool(const QString &)> &taken)
{
    QDateTime t = now;
    QString s = t.toString(QStringLiteral("yyyyMMddHHmmss"));
    // Stepping the date and time carries over correctly: a taken 20241231235959 moves on to
    // 20250101000000. Without a taken function the first stamp is returned.
    for (int i = 0; i < 100000 && taken && taken(s); ++i) {
        t = t.addSecs(1);
        s = t.toString(QStringLiteral("yyyyMMddHHmmss"));
    }
    return s;
}

} // namespace rpt
