#pragma once
#include <QDate>
#include <QString>

class QTranslator;

namespace sys {

// Qt's own Chinese texts (qtbase_zh_CN.qm of the distribution's Qt translations), so that the
// standard dialogs, buttons and context menus speak the program's language. Installs the
// translator on the running application once and returns it; nullptr when the file is missing
// (the texts then stay English).
QTranslator *installQtTranslations();

class AppSettings;

// The program's own short date format. The program never changes a setting of the computer:
// the format is kept in the settings file ([Locale] ShortDateFormat) and, until it is set
// there, is the system locale's. Dates that go into SQL, period look-ups and report parameters
// are always written and read as "yyyy-MM-dd" (systemDateText / parseSystemDate).
class LocaleService
{
public:
    static constexpr const char *DateFormat = "yyyy-MM-dd";
    // Shown by the start-up when the check had to reset the format; the program then stops.
    static QString resetMessage();

    explicit LocaleService(AppSettings &settings);

    QString shortDateFormat() const;
    // True when the format, upper-cased, is exactly "YYYY-MM-DD". Otherwise stores
    // "yyyy-MM-dd" in the settings file and returns false; the next check passes.
    bool checkShortDateFormat();

    static QString systemDateText(const QDate &date);
    // An invalid QDate when text is not a "yyyy-MM-dd" date.
    static QDate parseSystemDate(const QString &text);

private:
    AppSettings &m_settings;
};

} // namespace sys
