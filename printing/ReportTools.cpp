/*
 * Backs up the database through an external pg_dump process and opens the template designer on a
 * file. The backup command asks, gets a file name, and hands it with the common connection's
 * settings to the dump, which blocks until the process ends. The designer gets its save behaviour
 * from here as handlers, so writing the file and logging the save stay together.
 */
#include "printing/ReportTools.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/report/ReportDesigner.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

std::function<QString(const QString &)> ChooseBackupFile = [](const QString &proposed) {
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("数据备份"), proposed,
                                        QStringLiteral("数据备份文件(*.bak)"), nullptr);
};

namespace {
// The search path wins over the fixed folder; the result is empty when neither has the program.
QString pgDumpProgram()
{
    QString p = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(QStringLiteral("pg_dump"), {QStringLiteral("/usr/lib/postgresql/15/bin")});
    return p;
}
} // namespace

bool DumpDatabase(const db::ConnectionSettings &s, const QString &file, QString *error)
{
    // Returns false so that each check can leave with one statement; error may be null.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (s.dialect != db::Dialect::PostgreSQL)
        return fail(QStringLiteral("not a PostgreSQL connection"));
    const QString program = pgDumpProgram();
    if (program.isEmpty())
        return fail(QStringLiteral("pg_dump not found"));
    const QFileInfo target(file);
    if (file.isEmpty() || !target.absoluteDir().exists())
        return fail(QStringLiteral("the folder does not exist"));
    // Kept in the target's own folder, so the final rename stays on one file system: x.bak is
    // written as x.bak.part.
    const QString part = target.absoluteFilePath() + QStringLiteral(".part");
    // A leftover from an interrupted run would make the NewOnly open below fail.
    QFile::remove(part);
    // The dump holds the whole company, password hashes included: readable by its owner only.
    // The file is made empty with that mode before pg_dump writes into it (it keeps the mode of
    // a file it opens), and pg_dump runs under a private umask as well.
    {
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            f.remove();
            return fail(QStringLiteral("cannot write %1").arg(part));
        }
    }

    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!s.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), s.password);
    // libpq takes 0 as waiting without limit, so the value is held at 1 second or more.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(std::max(1, s.connectTimeout)));
    proc.setProcessEnvironment(env);
#ifdef Q_OS_UNIX
    // Runs in the child between fork and exec, so this program's own umask stays as it was.
    proc.setChildProcessModifier([] { ::umask(077); });
#endif
    // With --no-password pg_dump fails instead of prompting, which nobody could answer while the
    // wait below has no time limit.
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--file=") + part, QStringLiteral("--port=") + QString::number(s.port),
                     QStringLiteral("--username=") + s.user, QStringLiteral("--dbname=") + s.database};
    // An empty host leaves the choice to libpq's own default.
    if (!s.host.isEmpty())
        args.insert(2, QStringLiteral("--host=") + s.host);
    proc.start(program, args);
    if (!proc.waitForStarted(10000))
        return fail(QStringLiteral("pg_dump did not start"));
    proc.waitForFinished(-1);
    const QString err = QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
    // A crash, a non-zero exit code and an empty file each count as failure, and the partial file
    // is dropped.
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0 || QFileInfo(part).size() == 0) {
        QFile::remove(part);
        return fail(err.isEmpty() ? QStringLiteral("pg_dump failed") : err);
    }
    QFile::remove(file); // an existing backup of that name is replaced
    // QFile::rename does not overwrite, which is why the old file has to be gone by now.
    if (!QFile::rename(part, file)) {
        QFile::remove(part);
        return fail(QStringLiteral("cannot write %1").arg(file));
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void RunDatabaseBackup()
{
    if (!AskYesNo(QStringLiteral("此向导将帮助您完成当前数据的备份.\r\r继续请按确定(此操作在服务器上进行)")))
        return;
    const QString proposed = QStringLiteral("BrovendaV5") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".bak");
    QString file = ChooseBackupFile ? ChooseBackupFile(proposed) : QString();
    if (file.isEmpty())
        return;
    // "backup" becomes "backup.bak", while "backup.old" keeps its own suffix.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".bak");
    SetBusyCursor(true);
    // Without a connection the dump is skipped and the failure message is shown.
    const bool ok = CommonConnection() && DumpDatabase(CommonConnection()->settings(), file);
    SetBusyCursor(false);
    if (ok)
        ShowMsg(QStringLiteral("数据导出成功！"));
    else
        ShowMsg(QStringLiteral("数据导出失败,请检查指定文件的有效性"));
}

QString LayoutSavedLogText(const QString &name, const QString &file)
{
    // A blank name leaves the file alone after the colon, without brackets.
    return QStringLiteral("保存报表模板：") + (name.trimmed().isEmpty() ? file : name.trimmed() + u'(' + file + u')');
}

void DesignTemplateFile(const QString &path, const QString &name)
{
    // Every road to a template's design holds the right to design (报表设计).
    if (!MayDesignReports())
        return;
    rpt::ReportTemplate t;
    QString err;
    if (!t.load(path, &err)) {
        ShowErrorBox(QStringLiteral("报表模板无法读取：%1").arg(err));
        return;
    }
    rpt::TReportDesignerFrm designer(t);
    designer.setFileName(path);
    designer.setErrorHandler([](const QString &text) { ShowErrorBox(text); });
    // A layout changes what every later print shows: its save is logged once the file is written.
    designer.setSaveHandler([path, name](const rpt::ReportTemplate &tt, QString *error) {
        // A failed write returns before the log line, so the log holds completed saves only.
        if (!tt.save(path, error))
            return false;
        WriteOperationLog(LayoutSavedLogText(name, QFileInfo(path).completeBaseName()));
        return true;
    });
    // The designer is a local object, so this call has to last as long as its window is open.
    DialogService::current().execModal(&designer);
}
