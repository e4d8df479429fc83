// Window files stay readable: a file that includes a widget header (a window, a picker, a helper
// that builds or drives widgets) holds widgets and their wiring, never statement text nor a piece
// of one (a clause, a condition with its bound value: those live in a rules file or a server
// function), and a document window's file stays under 800 lines.
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

const QDir &sourceRoot()
{
    // The test command names the tree it built (a copy of the tree may be read so too).
    static const QDir root(qEnvironmentVariable("TAVREL_SOURCE_DIR", QStringLiteral(TAVREL_SOURCE_DIR)));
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

// Every source of the program tree, its platform layer included.
QStringList allProgramSources()
{
    QStringList files = programSources({QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    for (QDirIterator it(sourceRoot().filePath(QStringLiteral("platform")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    files.sort();
    return files;
}

// The class headers of Qt's widgets module (QWidget, QLineEdit, QStyledItemDelegate, ...), read
// from the Qt the tree builds against.
const QSet<QString> &qtWidgetHeaders()
{
    static const QSet<QString> names = [] {
        QSet<QString> out;
        const QDir dir(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"));
        for (const QString &f : dir.entryList(QDir::Files))
            if (f.startsWith(u'Q') && !f.contains(u'.'))
                out.insert(f);
        return out;
    }();
    return names;
}

// The program's own widget headers: each header declaring a class that derives, directly or
// through other classes of the program or its platform layer, from a class of Qt's widgets module.
QSet<QString> programWidgetHeaders()
{
    static const QRegularExpression decl(QStringLiteral("class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+([\\w:]+)"));
    QHash<QString, QString> baseOf;
    QHash<QString, QStringList> headersOf;
    for (const QString &h : allProgramSources()) {
        if (!h.endsWith(QLatin1String(".h")))
            continue;
        const QString src = readAll(h);
        for (auto m = decl.globalMatch(src); m.hasNext();) {
            const auto hit = m.next();
            // A base named with its namespace (widgets::DataGrid) is looked up by its class name.
            if (!baseOf.contains(hit.captured(1)))
                baseOf.insert(hit.captured(1), hit.captured(2).section(QStringLiteral("::"), -1));
            headersOf[hit.captured(1)] << sourceRoot().relativeFilePath(h);
        }
    }
    QSet<QString> headers;
    for (auto it = headersOf.begin(); it != headersOf.end(); ++it) {
        QString c = it.key();
        for (int depth = 0; depth < 12 && !c.isEmpty(); ++depth) {
            if (qtWidgetHeaders().contains(c)) {
                for (const QString &h : it.value())
                    headers.insert(h);
                break;
            }
            c = baseOf.value(c);
        }
    }
    return headers;
}

// The widget header a file includes itself, or an empty text: a header of Qt's widgets module
// (<QLineEdit>, <QtWidgets/QLineEdit>, <QtWidgets>), of the platform's widget layer, or a program
// header declaring a widget class (a window's header).
QString includedWidgetHeader(const QString &file, const QString &src, const QSet<QString> &programWidgets)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    for (auto m = include.globalMatch(src); m.hasNext();) {
        const QString h = m.next().captured(1);
        if (h == QLatin1String("QtWidgets") || h.startsWith(QLatin1String("QtWidgets/"))
            || (!h.contains(u'/') && qtWidgetHeaders().contains(h)) || h.startsWith(QLatin1String("platform/widgets/"))
            || programWidgets.contains(h)
            || programWidgets.contains(sourceRoot().relativeFilePath(QFileInfo(file).dir().filePath(h))))
            return h;
    }
    return {};
}

// Every source of the program tree that includes a widget header itself.
QStringList widgetFiles()
{
    const QSet<QString> programWidgets = programWidgetHeaders();
    QStringList files;
    for (const QString &f : allProgramSources())
        if (!includedWidgetHeader(f, readAll(f), programWidgets).isEmpty())
            files << f;
    return files;
}

// The texts of a source's string literals as the compiler reads them, each with the line it
// starts on: comments and character literals skipped, raw strings read, and literals written
// next to each other (a statement split over lines) joined into one text.
bool startsLine(const QString &src, qsizetype at)
{
    while (at > 0 && (src.at(at - 1) == u' ' || src.at(at - 1) == u'\t'))
        --at;
    return at == 0 || src.at(at - 1) == u'\n';
}

QList<QPair<int, QString>> literals(const QString &src)
{
    QList<QPair<int, QString>> out;
    const qsizetype n = src.size();
    int line = 1;
    bool joinNext = false; // only blanks and comments since the last literal
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = src.at(i);
        if (c == u'\n') {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == u'/' && i + 1 < n && src.at(i + 1) == u'/') {
            while (i < n && src.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && src.at(i + 1) == u'*') {
            const qsizetype end = src.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += int(QStringView(src).mid(i, stop - i).count(u'\n'));
            i = stop;
        } else if (c == u'#' && startsLine(src, i) && QStringView(src).mid(i).startsWith(QLatin1String("#include"))) {
            while (i < n && src.at(i) != u'\n')
                ++i;
            joinNext = false;
        } else if (c == u'\'' && !(i > 0 && src.at(i - 1).isDigit())) {
            ++i;
            while (i < n && src.at(i) != u'\'' && src.at(i) != u'\n')
                i += src.at(i) == u'\\' ? 2 : 1;
            ++i;
            joinNext = false;
        } else if (c == u'"' || (c == u'R' && i + 1 < n && src.at(i + 1) == u'"')) {
            const int startLine = line;
            QString text;
            if (c == u'R') {
                const qsizetype open = src.indexOf(u'(', i + 2);
                const QString close = u')' + src.mid(i + 2, open - i - 2) + u'"';
                const qsizetype end = src.indexOf(close, open);
                const qsizetype stop = end < 0 ? n : end + close.size();
                text = src.mid(open + 1, (end < 0 ? n : end) - open - 1);
                line += int(text.count(u'\n'));
                i = stop;
            } else {
                ++i;
                while (i < n && src.at(i) != u'"' && src.at(i) != u'\n') {
                    if (src.at(i) == u'\\' && i + 1 < n) {
                        text += src.at(i + 1) == u'n' ? QChar(u'\n') : src.at(i + 1);
                        i += 2;
                    } else {
                        text += src.at(i++);
                    }
                }
                ++i;
            }
            if (joinNext && !out.isEmpty())
                out.last().second += text;
            else
                out.append({startLine, text});
            joinNext = true;
        } else {
            // An identifier's first character may prefix a literal (u8"...", L'x', uR"(...)").
            qsizetype j = i;
            while (j < n && isIdent(src.at(j)))
                ++j;
            if (j > i && j < n && (src.at(j) == u'"' || src.at(j) == u'\'')) {
                const QString prefix = src.mid(i, j - i);
                if (QStringList{QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"), QStringLiteral("L"),
                                QStringLiteral("u8R"), QStringLiteral("uR"), QStringLiteral("UR"), QStringLiteral("LR")}
                        .contains(prefix)) {
                    i = prefix.endsWith(u'R') ? j - 1 : j;
                    continue;
                }
            }
            i = j > i ? j : i + 1;
            joinNext = false;
        }
    }
    return out;
}

bool isStatement(const QString &text)
{
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(select\\s|insert\\s+into\\b|update\\s+\\S+\\s+set\\b|delete\\s+from\\b|create\\s+(temp\\w*\\s+)?table\\b|alter\\s+table\\b|drop\\s+(table|view|index)\\b|"
                       "exec\\s|truncate\\s+(table\\s+)?[\\w%]|call\\s+\\w+\\s*\\(|with\\s+\\w+\\s+as\\b|"
                       "insert\\s+or\\s+\\w+\\s+into\\b|replace\\s+into\\b|merge\\s+into\\b|do\\s+\\$\\w*\\$|"
                       "lock\\s+(table\\s+)?[\\w%])|\\bselect\\s.*\\bfrom\\s|^\\s*SP_\\w+\\s*$|\\bSP_\\w+\\s*\\("),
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
                       "|\\bcoalesce\\s*\\(\\s*[\\w.%]+\\s*,.*\\)\\s*(=|<>|<=|>=|<|>)"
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

    // The files the statement rule reads: every source that includes a widget header. A scan that
    // missed the widget module's headers, the platform's widget layer or a window's header would
    // pass the rule below without reading the files it is about.
    void widgetFilesAreFound()
    {
        QVERIFY(qtWidgetHeaders().contains(QStringLiteral("QWidget")));
        QVERIFY(qtWidgetHeaders().contains(QStringLiteral("QLineEdit")));
        QVERIFY(!qtWidgetHeaders().contains(QStringLiteral("QString")));
        const QStringList files = widgetFiles();
        // Helpers that drive widgets (by <QLineEdit>, by the platform's grid, by a window's header).
        for (const char *f : {"sales/SalesDocumentPicks.cpp", "core/ColumnControl.cpp", "login/QuvUserControl.cpp",
                              "core/MasterDetailDataSet.cpp", "platform/widgets/DataGrid.cpp"})
            QVERIFY2(files.contains(sourceRoot().filePath(QLatin1String(f))), f);
        // Every window file includes its own header, a widget header.
        for (const QString &w : windowFiles())
            QVERIFY2(files.contains(w), qPrintable(w));
        // Rules files stay out of it (they are what the statements move to).
        for (const char *f : {"sales/Market_Order_Rules.cpp", "platform/data/Connection.cpp"})
            QVERIFY2(!files.contains(sourceRoot().filePath(QLatin1String(f))), f);
    }

    // The literal reader sees statements as the compiler does: split over lines, raw, or beside a
    // comment, and not inside comments.
    void literalsReadAsCompiled_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("statements");
        QTest::newRow("split over lines") << QStringLiteral("f(\"select a, b \"\n   \"from T where a = :a\");") << 1;
        QTest::newRow("column list alone") << QStringLiteral("f(\"select a, \"\n \"b \"\n \"from T\");") << 1;
        QTest::newRow("raw") << QStringLiteral("f(R\"(update T\nset a = 1)\");") << 1;
        QTest::newRow("comment between") << QStringLiteral("f(\"delete \" /* x */ \"from T\");") << 1;
        QTest::newRow("in a comment") << QStringLiteral("// \"select * from T\"\n/* \"delete from T\" */ f(\"x\");") << 0;
        QTest::newRow("apostrophe in comment") << QStringLiteral("// it's\nf(\"select 1 from T\");") << 1;
        QTest::newRow("character literals") << QStringLiteral("f('\"', \"where a = :b\", '\\'');") << 1;
        QTest::newRow("schema change") << QStringLiteral("f(QStringLiteral(\"alter table %1 add X int\").arg(t));") << 1;
        QTest::newRow("two statements") << QStringLiteral("f(\"select a from T\"); g(\"select b from U\");") << 2;
        QTest::newRow("fragment with a placeholder") << QStringLiteral("s += QStringLiteral(\" and coalesce(%1, 0) = 0\");") << 1;
        QTest::newRow("pasted pieces") << QStringLiteral("s = \"select \" + cols + \" from T where x = :x\";") << 2;
        QTest::newRow("plain text") << QStringLiteral("f(\"请选择客户\", \"fstrCustomerID\");") << 0;
        QTest::newRow("truncate") << QStringLiteral("f(\"truncate table Tmp_Kc\");") << 1;
        QTest::newRow("truncate without table") << QStringLiteral("f(QStringLiteral(\"truncate %1\").arg(t));") << 1;
        QTest::newRow("call of a procedure") << QStringLiteral("f(\"call SP_X(:a, :b)\");") << 1;
        QTest::newRow("call in a caption") << QStringLiteral("f(\"Call me\", \"truncated\");") << 0;
        QTest::newRow("insert or replace") << QStringLiteral("f(\"insert or replace into T(a) values(:a)\");") << 1;
        QTest::newRow("insert or ignore") << QStringLiteral("f(\"INSERT OR IGNORE INTO T(a) values(1)\");") << 1;
        QTest::newRow("replace into") << QStringLiteral("f(\"replace into T(a) values(:a)\");") << 1;
        QTest::newRow("merge into") << QStringLiteral("f(\"merge into T using U on T.a = U.a\");") << 1;
        QTest::newRow("anonymous block") << QStringLiteral("f(R\"(do $$ begin perform 1; end $$)\");") << 1;
        QTest::newRow("tagged block") << QStringLiteral("f(\"do $body$ begin null; end $body$\");") << 1;
        QTest::newRow("lock table") << QStringLiteral("f(\"lock table Kcgl_CalcKc in exclusive mode\");") << 1;
        QTest::newRow("lock without table") << QStringLiteral("f(QStringLiteral(\"lock %1\").arg(t));") << 1;
        QTest::newRow("words in a caption") << QStringLiteral("f(\"Do the lock\", \"replace\", \"into\");") << 0;
    }
    void literalsReadAsCompiled()
    {
        QFETCH(QString, source);
        QFETCH(int, statements);
        int found = 0;
        for (const auto &[line, text] : literals(source))
            if (isStatement(text) || isFragment(text))
                ++found;
        QCOMPARE(found, statements);
    }

    void noStatementInWidgetFiles()
    {
        // The rule reads every file that holds a registered window: each class the registrations
        // make (the "new TClass" of a RegisterWindow call, a panel registered by its type) is
        // declared or constructed in a file read here.
        const QStringList read = widgetFiles();
        static const QRegularExpression registration(
            QStringLiteral("RegisterWindow\\([^;]*?\\bnew\\s+(?:\\w+::)*(\\w+)|\\bregisterPanel<(\\w+)>"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression templateParameter(QStringLiteral("template\\s*<\\s*(?:class|typename)\\s+(\\w+)\\s*>"));
        QHash<QString, QString> sources;
        for (const QString &file : allProgramSources())
            sources.insert(file, readAll(file));
        QSet<QString> registered;
        for (const QString &text : std::as_const(sources)) {
            QSet<QString> parameters; // a template's "new Panel" makes the classes it is called with
            for (auto m = templateParameter.globalMatch(text); m.hasNext();)
                parameters.insert(m.next().captured(1));
            for (auto m = registration.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                const QString cls = hit.captured(1).isEmpty() ? hit.captured(2) : hit.captured(1);
                if (!parameters.contains(cls))
                    registered.insert(cls);
            }
        }
        QStringList unread;
        int reached = 0;
        for (const QString &cls : std::as_const(registered)) {
            const QRegularExpression made(QStringLiteral("\\bclass\\s+%1\\b[^;]*\\{|\\b%1::%1\\s*\\(").arg(cls));
            bool inRead = false, anywhere = false;
            for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
                if (!it.value().contains(cls) || !made.match(it.value()).hasMatch())
                    continue;
                anywhere = true;
                inRead = inRead || read.contains(it.key());
            }
            if (inRead)
                ++reached;
            else
                unread << QStringLiteral("%1%2").arg(cls, anywhere ? QString() : QStringLiteral(" (not found)"));
        }
        qInfo().noquote() << QStringLiteral("statement rule: %1 files read; %2 of %3 registered window classes reached")
                                 .arg(read.size()).arg(reached).arg(registered.size());
        QVERIFY2(registered.size() > 100, qPrintable(QString::number(registered.size())));
        QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("registered windows the rule does not read: ") + unread.join(QStringLiteral(", "))));
        QCOMPARE(reached, int(registered.size()));

        QStringList found;
        for (const QString &file : read)
            for (const auto &[line, text] : literals(readAll(file)))
                if (isStatement(text) || isFragment(text))
                    found << QStringLiteral("%1:%2: %3").arg(sourceRoot().relativeFilePath(file)).arg(line).arg(text.simplified().left(80));
        for (const QString &f : found)
            qWarning().noquote() << f;
        QVERIFY2(found.isEmpty(),
                 qPrintable(QStringLiteral("A file that includes a widget header holds widgets and their wiring; the "
                                           "statements it runs belong in a rules file (no widget header, tested "
                                           "without a window) or in a server function:\n")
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
