/*
 * Supplies Chinese texts for Qt's own dialogs and looks after the date format kept in the
 * program's settings. The format check reads the stored value, or the system's when none is
 * stored, and replaces an unsuitable one in the settings file. The two date conversions are static
 * and use the fixed format, whatever is stored.
 */
#include "platform/system/LocaleService.h"
#include "platform/system/AppSettings.h"
#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace sys {

namespace {
const QString Section = QStringLiteral("Locale");
const QString Key = QStringLiteral("ShortDateFormat");

// The file kinds the file dialog names in its type column: Qt's Chinese file lacks the words of
// its file icon provider, so "Folder" stood among Chinese titles.
class FileKindWords : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // The words are in the code and no file is loaded, so the base class would report this
    // translator as empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        const QByteArray c(context);
        // A null string tells Qt to ask the next translator; words.value() below gives the same
        // for a source text it lacks.
        if (c != "QAbstractFileIconProvider" && c != "QFileIconProvider")
            return {};
        static const QHash<QByteArray, QString> words{{"Folder", QStringLiteral("文件夹")},
                                                      {"Drive", QStringLiteral("驱动器")},
                                                      {"File", QStringLiteral("文件")},
                                                      {"%1 File", QStringLiteral("%1 文件")},
                                                      {"Shortcut", QStringLiteral("快捷方式")},
                                                      {"Alias", QStringLiteral("别名")}};
        return words.value(QByteArray(source));
    }
};
} // namespace

QTranslator *installQtTranslations()
{
    // The translator belongs to the application and dies with it; QPointer then turns null, so a
    // later application object gets a new one.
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
    // Qt asks the translator installed last first, so these words come before those of the file.
    QCoreApplication::installTranslator(new FileKindWords(app));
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
    // Case is ignored, so "yyyy-mm-dd" passes too. A system format such as "dd/MM/yyyy" fails
    // once, and the value stored below makes the next check pass.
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
