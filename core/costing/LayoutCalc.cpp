/*
 * Hands a part's figures to an external layout program through files in a work folder and reads
 * the answer back later. ReadSettings gathers the folder, code page and commands into a Settings;
 * Start and ReadResult must be given the same folder, or the result is looked for in the wrong
 * place. Start writes the line built by ParameterLine, deletes the previous result and launches
 * the program without waiting, so ReadResult reports no result until a new file appears. Failures
 * come back as message texts.
 */
#include "core/costing/LayoutCalc.h"
#include "platform/system/AppSettings.h"
#include "platform/system/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>

namespace layoutcalc {

namespace {
// Empty until SetLauncher fills it, and while it is empty Start uses QProcess. As a local static
// it is built on first use, whatever the start-up order of other globals.
Launcher &launcher()
{
    static Launcher l;
    return l;
}

// The shortest decimal form of a number ("78.7", "120", "0").
QString shortest(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    // Fifteen significant digits drop the binary rounding tail that multiplying or dividing can
    // leave, so 787 / 10 is written as 78.7.
    return QString::number(v, 'g', 15);
}

double number(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *ok = true;
        return 0;
    }
    return t.toDouble(ok);
}

// "50 70" → "50", "70"; a value without a blank cannot be split.
bool splitPair(const QString &value, QString *first, QString *second)
{
    const QString v = value.trimmed();
    // The split is at the first blank: "50 70 90" gives "50" and "70 90", and the second part then
    // fails the number check in ReadResult.
    const qsizetype blank = v.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return false;
    *first = v.left(blank).trimmed();
    *second = v.mid(blank + 1).trimmed();
    return true;
}
} // namespace

// The order matters: a name's position here picks the program in ProgramOfType and the command in
// Settings::commands.
QStringList TypeNames()
{
    return {QStringLiteral("包装盒开版"), QStringLiteral("多形状开版"), QStringLiteral("拎袋开版")};
}

QString ProgramOfType(const QString &typeName)
{
    static const QStringList programs{QStringLiteral("QvBOXCount.exe"), QStringLiteral("QvPolyCount.exe"),
                                      QStringLiteral("QvBagCount.exe")};
    const qsizetype i = TypeNames().indexOf(typeName);
    return i < 0 ? QString() : programs.at(i);
}

// Example: no machine, quantity 1000, offset, material 787 by 1092 mm and size "210*285" give "|
// 1000 78.7 109.2 0 210 285 0" inside the quotes.
QString ParameterLine(const PartFigures &f)
{
    QStringList fields;
    fields << (f.machine.trimmed().isEmpty() ? QStringLiteral("|") : f.machine.trimmed());
    fields << f.quantity.trimmed();
    bool ok = false;
    // Both branches end in cm: web width is already cm and its metres are multiplied by 100, while
    // offset millimetres are divided by 10. Text that is not a number becomes "0", which keeps the
    // later fields in their places.
    if (f.web) {
        const double w = number(f.materialWidth, &ok);
        fields << (ok && w != 0 ? f.materialWidth.trimmed() : QStringLiteral("0"));
        const double l = number(f.materialLength, &ok);
        fields << (ok ? shortest(l * 100) : QStringLiteral("0"));
    } else {
        const double w = number(f.materialWidth, &ok);
        fields << (ok ? shortest(w / 10) : QStringLiteral("0"));
        const double l = number(f.materialLength, &ok);
        fields << (ok ? shortest(l / 10) : QStringLiteral("0"));
    }
    fields << (f.web ? QStringLiteral("1") : QStringLiteral("0"));
    QString line = QLatin1Char('"') + fields.join(QLatin1Char(' ')) + QLatin1Char(' ');
    const QStringList size = f.productSize.trimmed().split(QLatin1Char('*'));
    if (size.size() == 3)
        line += size.at(0) + QLatin1Char(' ') + size.at(1) + QLatin1Char(' ') + size.at(2);
    else if (size.size() == 2)
        line += size.at(0) + QLatin1Char(' ') + size.at(1) + QStringLiteral(" 0");
    return line + QLatin1Char('"');
}

Settings ReadSettings(const QString &user, const QString &pressUnit, const QString &settingsFolder)
{
    const sys::AppSettings app(settingsFolder);
    const sys::IniFile &ini = app.ini();
    const QString section = QStringLiteral("Layout");
    Settings s;
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    // Each user works in a folder of his own, so two users never read each other's layouts.
    QString who = user.trimmed();
    // Slashes, dots and blanks become underscores, so the login name stays a single folder name
    // and cannot add path levels.
    who.replace(QRegularExpression(QStringLiteral("[^\\w]")), QStringLiteral("_"));
    s.folder = ini.readString(section, QStringLiteral("Folder"), base + QStringLiteral("/Case/") + (who.isEmpty() ? QStringLiteral("_") : who));
    s.codePage = ini.readString(section, QStringLiteral("CodePage"), QStringLiteral("GB18030"));
    const QString calc = QDir(sys::programFolder()).filePath(QStringLiteral("tavrel-layoutcalc"));
    // Same order as TypeNames, because Start uses one index for both lists.
    s.commands = {ini.readString(section, QStringLiteral("Box"), calc + QStringLiteral(" box")),
                  ini.readString(section, QStringLiteral("Poly"), calc + QStringLiteral(" poly")),
                  ini.readString(section, QStringLiteral("Bag"), calc + QStringLiteral(" bag"))};
    s.pressUnit = pressUnit;
    return s;
}

QString Start(const Settings &s, const QString &typeName, const PartFigures &f)
{
    const qsizetype type = TypeNames().indexOf(typeName);
    if (type < 0 || type >= s.commands.size())
        return QStringLiteral("没有这种排版类型：") + typeName;
    QDir dir(s.folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return QStringLiteral("不能建立排版文件夹：") + s.folder;
    QStringEncoder encoder(s.codePage.toLatin1().constData());
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringEncoder::Utf8);
    QFile param(dir.filePath(QLatin1String(ParameterFileName)));
    if (!param.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("不能写排版参数文件：") + param.fileName();
    const QByteArray bytes = encoder(ParameterLine(f) + QStringLiteral("\r\n"));
    // A short write counts as a failure, so the calculator is not started on a truncated line.
    if (param.write(bytes) != bytes.size())
        return QStringLiteral("不能写排版参数文件：") + param.fileName();
    // Closing flushes the buffered line to disk before the calculator is launched to read it.
    param.close();
    // The last result goes, so an old layout is never taken for the new one.
    QFile::remove(dir.filePath(QLatin1String(ResultFileName)));
    QStringList args = QProcess::splitCommand(s.commands.at(type));
    if (args.isEmpty())
        return QStringLiteral("没有设置排版程序：") + typeName;
    const QString program = args.takeFirst();
    // A calculator a plant configures is started as configured, with nothing added: it may take
    // no such options. Ours reads the press unit and the code page from them.
    if (QFileInfo(program).fileName() == QLatin1String("tavrel-layoutcalc")) {
        if (!s.pressUnit.isEmpty())
            args << QStringLiteral("--unit") << s.pressUnit;
        args << QStringLiteral("--codepage") << s.codePage;
    }
    // True means the process was started; how it ends is not known here. A launcher that has been
    // set takes the place of QProcess completely.
    const bool started = launcher() ? launcher()(program, args, s.folder)
                                    : QProcess::startDetached(program, args, s.folder);
    return started ? QString() : QStringLiteral("不能启动排版程序：") + program;
}

// Passing an empty function brings back the real launch.
void SetLauncher(Launcher l)
{
    launcher() = std::move(l);
}

bool ReadResult(const Settings &s, Result *out, QString *error)
{
    const QString path = QDir(s.folder).filePath(QLatin1String(ResultFileName));
    if (!QFile::exists(path)) {
        *error = QStringLiteral("没有排版结果");
        return false;
    }
    const sys::IniFile ini(path);
    const QString section = QLatin1String(ResultSection);
    Result r;
    QString ow, ol, uw, ul;
    // A missing size entry reads as "0 0" and passes as zeros; an entry without a blank is
    // refused.
    if (!splitPair(ini.readString(section, QStringLiteral("OriginSize"), QStringLiteral("0 0")), &ow, &ol)
        || !splitPair(ini.readString(section, QStringLiteral("UseSize"), QStringLiteral("0 0")), &uw, &ul)) {
        *error = QStringLiteral("排版结果的尺寸不正确");
        return false;
    }
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const double mw = ow.toDouble(&ok1), ml = ol.toDouble(&ok2), pw = uw.toDouble(&ok3), pl = ul.toDouble(&ok4);
    if (!ok1 || !ok2 || !ok3 || !ok4) {
        *error = QStringLiteral("排版结果的尺寸不正确");
        return false;
    }
    const QString cuts = ini.readString(section, QStringLiteral("OpenNumber")).trimmed();
    const QString ups = ini.readString(section, QStringLiteral("PBnumber")).trimmed();
    // Either count may be empty and is then handed on empty; text that is present must be a
    // number.
    for (const QString &n : {cuts, ups}) {
        bool ok = true;
        if (!n.isEmpty())
            n.toDouble(&ok);
        if (!ok) {
            *error = QStringLiteral("排版结果的开数或拼版数不正确");
            return false;
        }
    }
    // The file's sizes are in cm. Material goes out in mm whatever the setting, but the press size
    // follows the press unit: 39.3 becomes "393" for mm and stays "39.3" otherwise.
    const double toUnit = s.pressUnit.trimmed() == QLatin1String("mm") ? 10 : 1;
    r.materialWidth = shortest(mw * 10);
    r.materialLength = shortest(ml * 10);
    r.pressWidth = shortest(pw * toUnit);
    r.pressLength = shortest(pl * toUnit);
    r.cuts = cuts;
    r.ups = ups;
    r.machine = ini.readString(section, QStringLiteral("PrintMachine")).trimmed();
    *out = r;
    return true;
}

} // namespace layoutcalc
