// Window files stay readable: a window file holds widgets and their wiring, never statement text
// nor a piece of one (a clause, a condition with its bound value: those live in its rules file or a
// server function), and a document window's file stays under 800 lines.
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

const QDir &sourceRoot()
{
    static const QDir root(QStringLiteral(TAVREL_SOURCE_DIR));
    return root;
}

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList programSources(const QStringList &patterns)
{
    static const QSet<QString> skipped{QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("cmake"),
                                       QStringLiteral("scripts"), QStringLiteral("resources"), QStringLiteral("platform")};
    QStringList files;
    const QDir &root = sourceRoot();
    for (const QString &dir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(dir) || dir.startsWith(QLatin1String("build"))
            || QFile::exists(root.filePath(dir + QStringLiteral("/CMakeCache.txt"))))
            continue;
        QDirIterator it(root.filePath(dir), patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    return files;
}

// The document windows: every class that derives, directly or through another, from the document
// base, found in the headers; the window file is the header's .cpp.
QStringList documentWindowFiles()
{
    static const QRegularExpression decl(QStringLiteral("class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+(\\w+)"));
    QHash<QString, QString> baseOf, headerOf;
    for (const QString &h : programSources({QStringLiteral("*.h")})) {
        const QString src = readAll(h);
        for (auto m = decl.globalMatch(src); m.hasNext();) {
            const auto hit = m.next();
            baseOf.insert(hit.captured(1), hit.captured(2));
            headerOf.insert(hit.captured(1), h);
        }
    }
    QSet<QString> files;
    for (auto it = baseOf.begin(); it != baseOf.end(); ++it) {
        QString c = it.key();
        for (int depth = 0; depth < 10 && baseOf.contains(c); ++depth) {
            c = baseOf.value(c);
            if (c == QLatin1String("TVazozodarir_OperationDocuFrm")) {
                QString cpp = headerOf.value(it.key());
                cpp.replace(QRegularExpression(QStringLiteral("\\.h$")), QStringLiteral(".cpp"));
                if (QFile::exists(cpp))
                    files.insert(cpp);
                break;
            }
        }
    }
    for (const QString &f : programSources({QStringLiteral("*_DocuUnt.cpp"), QStringLiteral("*DocuFrm.cpp")}))
        files.insert(f);
    QStringList list(files.begin(), files.end());
    list.sort();
    return list;
}

// Every window: each class that derives, directly or through other classes of the program or its
// platform layer, from a Qt widget, found in the headers; the window file is the header's .cpp.
QStringList windowFiles()
{
    static const QRegularExpression decl(QStringLiteral("class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+([\\w:]+)"));
    static const QSet<QString> widgetRoots{QStringLiteral("QWidget"),     QStringLiteral("QDialog"),
                                           QStringLiteral("QMainWindow"), QStringLiteral("QFrame"),
                                           QStringLiteral("QScrollArea"), QStringLiteral("QTabWidget"),
                                           QStringLiteral("QGroupBox"),   QStringLiteral("QWizard")};
    QHash<QString, QString> baseOf, headerOf;
    auto scan = [&](const QStringList &headers, bool program) {
        for (const QString &h : headers) {
            const QString src = readAll(h);
            for (auto m = decl.globalMatch(src); m.hasNext();) {
                const auto hit = m.next();
                if (!baseOf.contains(hit.captured(1)))
                    baseOf.insert(hit.captured(1), hit.captured(2));
                if (program)
                    headerOf.insert(hit.captured(1), h);
            }
        }
    };
    scan(programSources({QStringLiteral("*.h")}), true);
    QStringList platformHeaders;
    for (QDirIterator it(sourceRoot().filePath(QStringLiteral("platform")), {QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        platformHeaders << it.next();
    scan(platformHeaders, false);
    QSet<QString> files;
    for (auto it = headerOf.begin(); it != headerOf.end(); ++it) {
        QString c = it.key();
        for (int depth = 0; depth < 12 && !c.isEmpty(); ++depth) {
            if (widgetRoots.contains(c)) {
                QString cpp = it.value();
                cpp.replace(QRegularExpression(QStringLiteral("\\.h$")), QStringLiteral(".cpp"));
                if (QFile::exists(cpp))
                    files.insert(cpp);
                break;
            }
            c = baseOf.value(c);
        }
    }
    for (const QString &f : documentWindowFiles())
        files.insert(f);
    QStringList list(files.begin(), files.end());
    list.sort();
    return list;
}

// The string literals of a source, each with its line.
QList<QPair<int, QString>> literals(const QString &src)
{
    static const QRegularExpression lit(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QList<QPair<int, QString>> out;
    for (auto m = lit.globalMatch(src); m.hasNext();) {
        const auto hit = m.next();
        out.append({int(src.left(hit.capturedStart()).count(u'\n')) + 1, hit.captured(1)});
    }
    return out;
}

bool isStatement(const QString &text)
{
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(select\\s|insert\\s+into\\b|update\\s+\\S+\\s+set\\b|delete\\s+from\\b|create\\s+(temp\\w*\\s+)?table\\b|"
                       "exec\\s|with\\s+\\w+\\s+as\\b)|\\bselect\\s.*\\bfrom\\s|^\\s*SP_\\w+\\s*$|\\bSP_\\w+\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    return statement.match(text).hasMatch();
}

// A piece of a statement: a clause that starts it (" where ", " order by ", a join), a table read
// with its clause, a column compared with a bound value or a number, a coalesce compared: what a
// window pastes together into a statement of its own.
bool isFragment(const QString &text)
{
    static const QRegularExpression fragment(
        QStringLiteral("^\\s*(where|order\\s+by|group\\s+by|having|(left\\s+|inner\\s+)?join|union(\\s+all)?)\\s"
                       "|\\bfrom\\s+\\w+(\\s+\\w+)?\\s+(where|order\\s+by|join|left\\s+join)\\b"
                       "|\\bwhere\\s+[\\w.]+\\s*(=|<>|<=|>=|<|>|\\bis\\b|\\blike\\b|\\bin\\b)"
                       "|(=|<>|<=|>=|<|>|\\blike|\\bin\\s*\\()\\s*\\(?\\s*:\\w+\\b"
                       "|\\bcoalesce\\s*\\(\\s*[\\w.]+\\s*,.*\\)\\s*(=|<>|<=|>=|<|>)"
                       "|\\b(fbit|fstr|fdbl|fdat|fint)\\w*\\s*(=|<>|<=|>=)\\s*(-?\\d|:\\w|')"),
        QRegularExpression::CaseInsensitiveOption);
    return fragment.match(text).hasMatch();
}

} // namespace

class WindowFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void windowsAreFound()
    {
        const QStringList files = documentWindowFiles();
        // The order, the delivery note and the receipt are document windows; a scan that misses
        // them would pass every rule below without reading anything.
        for (const char *w : {"sales/Market_Order_DocuUnt.cpp", "sales/Market_DeliverGoods_DocuUnt.cpp",
                              "finance/Finan_Gathering_DocuUnt.cpp"})
            QVERIFY2(files.contains(sourceRoot().filePath(QLatin1String(w))), w);
        // Lists, pickers, message and system windows are windows too.
        const QStringList all = windowFiles();
        for (const char *w : {"shell/UserDefine_CheckModelUnt.cpp", "printing/Choice_ReportUnt.cpp", "masterdata/Choice_MaterialsFrm.cpp",
                              "login/UserAdminForms.cpp", "core/BillListFrm.cpp", "sales/Market_Order_DocuUnt.cpp"})
            QVERIFY2(all.contains(sourceRoot().filePath(QLatin1String(w))), w);
    }

    void noStatementInWindowFiles()
    {
        QStringList found;
        for (const QString &file : windowFiles())
            for (const auto &[line, text] : literals(readAll(file)))
                if (isStatement(text) || isFragment(text))
                    found << QStringLiteral("%1:%2: %3").arg(sourceRoot().relativeFilePath(file)).arg(line).arg(text.left(80));
        for (const QString &f : found)
            qWarning().noquote() << f;
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("A window holds widgets and their wiring; the statements it runs "
                                           "belong in its rules file (GUI-free, tested without a window) or in a "
                                           "server function:\n")
                            + found.join(u'\n')));
    }

    void windowFilesStayShort()
    {
        QStringList longFiles;
        for (const QString &file : documentWindowFiles()) {
            const int lines = int(readAll(file).count(u'\n'));
            if (lines > 800)
                longFiles << QStringLiteral("%1: %2 lines").arg(sourceRoot().relativeFilePath(file)).arg(lines);
        }
        for (const QString &f : longFiles)
            qWarning().noquote() << f;
        QVERIFY2(longFiles.isEmpty(),
                 qPrintable(QStringLiteral("A document window file stays under 800 lines: its header is a table, its "
                                           "rules and copy maps live in its rules file:\n")
                            + longFiles.join(u'\n')));
    }
};

TAVREL_TEST(WindowFilesTest);
#include "WindowFilesTest.moc"
