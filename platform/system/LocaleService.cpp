#include "platform/system/LocaleService.h"
#include "platform/system/AppSettings.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace sys {

namespace {
const QString Section = QStringLiteral("Locale");
const QString Key = QStringLiteral("ShortDateFormat");
} // namespace

QTranslator *installQtTranslations()
{
    static QPointer<QTranslator> installed;
    if (installed)
        return installed;
    auto *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // One file read at start: the base module holds every text of the widgets we use.
    auto *t = new QTranslator(app);
    if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return t;
}

QString LocaleService::resetMessage()
{
    return QStringLiteral("日期格式被重新设定,如仍无法进入系统，请手工修改日期格式");
}

LocaleService::LocaleService(AppSettings &settings)
    : m_settings(settings)
{
}

QString LocaleService::shortDateFormat() const
{
    return m_settings.ini().readString(Section, Key, QLocale::system().dateFormat(QLocale::ShortFormat));
}

bool LocaleService::checkShortDateFormat()
{
    if (shortDateFormat().toUpper() == QLatin1String("YYYY-MM-DD"))
        return true;
    m_settings.ini().writeString(Section, Key, QLatin1String(DateFormat));
    m_settings.save();
    return false;
}

QString LocaleService::systemDateText(const QDate &date)
{
    return date.toString(QLatin1String(DateFormat));
}

QDate LocaleService::parseSystemDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QLatin1String(DateFormat));
}

} // namespace sys
