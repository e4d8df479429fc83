#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "printing/Choice_ReportUnt.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <map>

using testsupport::ScratchDb;

namespace {

// What a field holds, as the schema declares it where the field's name is a column.
struct ColumnKind
{
    enum Type { Text, Number, Date, Flag } type = Text;
    int width = 0; // characters of a text; 0: no limit
    int scale = 4; // decimals a number keeps
};

// Every column name of the shipped schema with its declaration. Where tables declare one name
// differently, a text is the width most of them give (ties: the widest), a number keeps the most
// decimals any of them keeps.
QHash<QString, ColumnKind> schemaColumns(db::Connection &con)
{
    std::map<QString, std::map<std::tuple<int, int, int>, int>> seen;
    auto r = con.exec(QStringLiteral("select lower(column_name), data_type, coalesce(character_maximum_length, 0), "
                                     "coalesce(numeric_scale, 0) from information_schema.columns where table_schema = 'public'"));
    while (r.next()) {
        const QString type = r.value(1).toString();
        int kind = ColumnKind::Text;
        if (type == QLatin1String("smallint"))
            kind = ColumnKind::Flag;
        else if (type == QLatin1String("numeric") || type == QLatin1String("integer")
            || type == QLatin1String("bigint") || type == QLatin1String("double precision") || type == QLatin1String("real"))
            kind = ColumnKind::Number;
        else if (type.startsWith(QLatin1String("timestamp")) || type == QLatin1String("date"))
            kind = ColumnKind::Date;
        ++seen[r.value(0).toString()][{kind, r.value(2).toInt(), r.value(3).toInt()}];
    }
    QHash<QString, ColumnKind> out;
    for (const auto &[name, kinds] : seen) {
        const std::tuple<int, int, int> *best = nullptr;
        int count = 0;
        for (const auto &[k, n] : kinds)
            if (!best || n > count || (n == count && (std::get<1>(k) > std::get<1>(*best) || std::get<2>(k) > std::get<2>(*best)))) {
                best = &k;
                count = n;
            }
        int scale = 0;
        for (const auto &[k, n] : kinds)
            if (std::get<0>(k) == std::get<0>(*best))
                scale = std::max(scale, std::get<2>(k));
        out.insert(name, {ColumnKind::Type(std::get<0>(*best)), std::get<1>(*best), scale});
    }
    return out;
}

// A plant's widest figure: seven places before the point (ten million sheets, or yuan); a price,
// five; a sheet's size in millimetres, four; a count of colours, of cuts from a sheet or of ups
// on it, two (a ticket's part: its press and cut sizes, cuts, ups, colours and spot colours).
constexpr double kWidestWhole = 8888888;
constexpr double kWidestPrice = 88888;
constexpr double kWidestSize = 8888;
constexpr double kWidestSmallCount = 88;
bool isSmallCount(const QString &name)
{
    static const QStringList counts{QStringLiteral("fdblpositivecolor"), QStringLiteral("fdblpositivespecialcolor"),
                                    QStringLiteral("fdbloppositecolor"), QStringLiteral("fdbloppositespecialcolor"),
                                    QStringLiteral("fdblks"), QStringLiteral("fdblmaterialskqty"), QStringLiteral("fdblmatqty6"),
                                    QStringLiteral("fdblmatqty7"), QStringLiteral("fdbl6"), QStringLiteral("fdbl8"),
                                    QStringLiteral("fdbl15")};
    return counts.contains(name.toLower());
}
bool isSheetSize(const QString &name)
{
    static const QStringList sizes{QStringLiteral("fdblmatqty1"), QStringLiteral("fdblmatqty2"), QStringLiteral("fdblmatqty3"),
                                   QStringLiteral("fdblmatqty4")};
    return sizes.contains(name.toLower());
}
// A text is measured at the width its column declares, up to this many characters (a memo of
// no declared width, too): longer notes wrap alike, their row only grows.
constexpr int kWidestText = 60;

QVariant widestValue(const QString &name, const ColumnKind &k)
{
    switch (k.type) {
    case ColumnKind::Number: {
        // Eights: as wide as any digit, and no rounding carries into an extra place.
        double fraction = 0, place = 0.1;
        for (int i = 0; i < k.scale; ++i, place /= 10)
            fraction += 8 * place;
        return (isSmallCount(name)                                 ? kWidestSmallCount
                : isSheetSize(name)                                  ? kWidestSize
                : name.contains(QLatin1String("price"), Qt::CaseInsensitive) ? kWidestPrice
                                                                             : kWidestWhole)
               + fraction;
    }
    case ColumnKind::Flag:
        // A flag: true is written -1 by the simple edition.
        return -1;
    case ColumnKind::Date:
        return QDateTime(QDate(2028, 12, 28), QTime(23, 58, 58));
    case ColumnKind::Text:
        break;
    }
    // The widest character a text holds, as many times as the column allows.
    return QString(k.width > 0 ? std::min(k.width, kWidestText) : kWidestText, QChar(0x570B));
}

// The widest values a plant writes into a bill, as typed: a name of 24 characters, a size of 26
// (Latin letters and digits, no space to break at), a bill or ticket number of 13 digits; each
// text no longer than its column holds. Figures and dates as at their widest.
// Ordinary sizes print on one line wherever a size prints: a box, three figures each way, on
// the bills of printed items; a sheet of paper on the bills of materials and as a press size.
enum class Values { Widest, Plant, Ordinary };
const QString kOrdinaryBox = QStringLiteral("480x360x280mm");
const QString kOrdinarySheet = QStringLiteral("787*1092");
// The layouts whose lines are materials (sheets, rolls, inks), not printed items.
bool isMaterialsLayout(const QString &path)
{
    static const QStringList materials{QStringLiteral("SOD"), QStringLiteral("RKD"), QStringLiteral("RIW"), QStringLiteral("RIW1"),
                                       QStringLiteral("CFD"), QStringLiteral("LLD"), QStringLiteral("LLD1"), QStringLiteral("LLD2"),
                                       QStringLiteral("TLD"), QStringLiteral("PDD")};
    return materials.contains(QFileInfo(path).completeBaseName(), Qt::CaseInsensitive);
}
bool isSizeText(const QString &name)
{
    const QString low = name.toLower();
    return low.contains(QLatin1String("style")) || low.contains(QLatin1String("size"));
}
bool isNumberText(const QString &name)
{
    const QString low = name.toLower();
    static const QRegularExpression billKey(QStringLiteral("^[a-z]{3}$"));
    return low.endsWith(QLatin1String("id")) || low.endsWith(QLatin1String("no")) || billKey.match(low).hasMatch();
}
QVariant plantValue(const QString &name, const ColumnKind &k, Values values, bool materials)
{
    if (k.type != ColumnKind::Text)
        return widestValue(name, k);
    const auto fit = [&k](const QString &t) { return k.width > 0 ? t.left(k.width) : t; };
    if (isSizeText(name)) {
        if (values != Values::Ordinary)
            return fit(QStringLiteral("1200x1000x800mm(1200x1000)"));
        return fit(materials || name.contains(QLatin1String("mac"), Qt::CaseInsensitive) ? kOrdinarySheet : kOrdinaryBox);
    }
    if (isNumberText(name))
        return fit(QStringLiteral("4202512000001"));
    return fit(QString(24, QChar(0x570B)));
}

// The names a template's expressions read: "[Master.fstrName]", "[Neg(Sum(Detail.fdblMoney)):#,0.00]",
// "[fdbl5|fddbl5]".
QStringList namesIn(const QString &text)
{
    static const QRegularExpression expr(QStringLiteral("\\[([^\\]]*)\\]"));
    static const QRegularExpression name(QStringLiteral("(?:\\w+\\.)?(\\w+)\\b(?!\\s*\\()"));
    QStringList out;
    for (auto it = expr.globalMatch(text); it.hasNext();) {
        QString e = it.next().captured(1);
        // A format follows the last ':' outside the parentheses.
        if (const int colon = int(e.lastIndexOf(QLatin1Char(':'))); colon > e.lastIndexOf(QLatin1Char(')')))
            e = e.left(colon);
        for (auto n = name.globalMatch(e); n.hasNext();)
            out << n.next().captured(1);
    }
    return out;
}

// The engine's own names, at their widest.
const QHash<QString, QVariant> &engineNames()
{
    static const QHash<QString, QVariant> names{{QStringLiteral("page"), 888}, {QStringLiteral("pages"), 888},
                                                {QStringLiteral("line"), 888}, {QStringLiteral("date"), QDate(2028, 12, 28)}};
    return names;
}

// A text object prints nothing but sizes.
bool printsOnlyASize(const QString &source, const QHash<QString, ColumnKind> &columns)
{
    const QStringList names = namesIn(source);
    if (names.isEmpty())
        return false;
    for (const QString &n : names) {
        const auto c = columns.constFind(n.toLower());
        if (c == columns.constEnd() || c->type != ColumnKind::Text || !isSizeText(n))
            return false;
    }
    return true;
}

// A text object prints a figure or a date (and no text of a field): it prints on one line.
bool printsAFigure(const QString &source, const QHash<QString, ColumnKind> &columns)
{
    const QStringList names = namesIn(source);
    bool figure = false;
    for (const QString &n : names) {
        const QString low = n.toLower();
        if (low == QLatin1String("sum") || engineNames().contains(low))
            figure = true;
        else if (const auto c = columns.constFind(low); c != columns.constEnd()) {
            if (c->type == ColumnKind::Text)
                return false;
            figure = true;
        } else
            return false;
    }
    return figure && !source.contains(QLatin1String("Capital("));
}

struct Finding
{
    QStringList faults;
    QStringList unknown;
    int sizes = 0; // the objects printing only a size
};

// Prints the layout with every field it names at its widest, one master row and two rows of
// each other data set, and answers what does not show whole.
Finding measure(const QString &path, const QHash<QString, ColumnKind> &columns, Values values)
{
    Finding f;
    rpt::Report report;
    QString err;
    if (!report.loadFromFile(path, &err)) {
        f.faults << QStringLiteral("does not load: ") + err;
        return f;
    }
    AddReportFunctions(report);
    QStringList names, datasets;
    for (const rpt::ReportPage &p : report.templ().pages)
        for (const rpt::Band &b : p.bands) {
            if (!b.dataset.isEmpty() && !datasets.contains(b.dataset, Qt::CaseInsensitive))
                datasets << b.dataset;
            for (const rpt::ReportObject &o : b.objects)
                if (o.type == rpt::ObjectType::Text || o.type == rpt::ObjectType::Barcode)
                    for (const QString &n : namesIn(o.text))
                        if (!names.contains(n, Qt::CaseInsensitive) && !engineNames().contains(n.toLower())
                            && n.compare(QLatin1String("Sum"), Qt::CaseInsensitive) != 0)
                            names << n;
        }
    // The report heading's named objects are filled by code; a template's own names for the
    // company's lines print as set.
    std::vector<std::unique_ptr<db::DataSet>> sets;
    QVariantList row;
    for (const QString &n : names) {
        const auto c = columns.constFind(n.toLower());
        if (c == columns.constEnd()) {
            f.unknown << n;
            row << QVariant(QString(20, QChar(0x570B)));
        } else {
            row << (values == Values::Widest ? widestValue(n, *c) : plantValue(n, *c, values, isMaterialsLayout(path)));
        }
    }
    for (const QString &d : datasets) {
        auto ds = std::make_unique<db::DataSet>();
        for (int i = 0; i < names.size(); ++i)
            ds->addField(names[i], QMetaType::Type(row[i].typeId()));
        ds->open();
        // A link between bands ("YWD=YWD") holds one key, so every row belongs to its master.
        for (int r = 0; r < (d.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0 ? 1 : 2); ++r)
            ds->appendRecord(row);
        ds->first();
        report.addDataSet(d, ds.get());
        sets.push_back(std::move(ds));
    }
    const rpt::PreparedReport printed = report.prepare();
    for (const rpt::RenderPage &page : printed.pages) {
        const rpt::ReportPage &tp = report.templ().pages.first();
        const double floor = page.size.height() - tp.margins.bottom() + 0.05;
        for (const rpt::RenderObject &o : page.objects) {
            if (o.type != rpt::ObjectType::Text || o.text.isEmpty())
                continue;
            const bool size = values == Values::Ordinary && printsOnlyASize(o.source, columns);
            f.sizes += size ? 1 : 0;
            if (!rpt::textFits(o))
                f.faults << QStringLiteral("cut: %1 prints \"%2\" in %3 x %4 mm").arg(o.source, o.text).arg(o.rect.width()).arg(o.rect.height());
            else if (printsAFigure(o.source, columns) && rpt::textLines(o) > 1)
                f.faults << QStringLiteral("broken: %1 prints \"%2\" over %3 lines of %4 mm (one line needs %5 mm)")
                                .arg(o.source, o.text)
                                .arg(rpt::textLines(o))
                                .arg(o.rect.width())
                                .arg(rpt::textWidthNeeded(o), 0, 'f', 1);
            else if (size && rpt::textLines(o) > 1)
                f.faults << QStringLiteral("broken: %1 prints the size \"%2\" over %3 lines of %4 mm (one line needs %5 mm)")
                                .arg(o.source, o.text)
                                .arg(rpt::textLines(o))
                                .arg(o.rect.width())
                                .arg(rpt::textWidthNeeded(o), 0, 'f', 1);
            else if (o.rect.bottom() > floor)
                f.faults << QStringLiteral("off the page: %1 ends at %2 mm").arg(o.source).arg(o.rect.bottom());
        }
    }
    f.faults.removeDuplicates();
    return f;
}

} // namespace

// Every field of every shipped layout printed at the widest value its column and display format
// allow: a figure or a date shows whole on one line, a text wraps within its row (which grows
// with it) and no row runs off the page.
class LayoutFitTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScratchDb> m_db;
    QHash<QString, ColumnKind> m_columns;

private slots:
    void initTestCase()
    {
        if (!testsupport::postgresAvailable())
            return;
        m_db = std::make_unique<ScratchDb>(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        m_columns = schemaColumns(m_db->con());
    }

    void everyFieldFitsAtItsWidest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("values");
        const QDir shipped(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile")));
        QDirIterator it(shipped.path(), {QStringLiteral("*.rmf"), QStringLiteral("*.RMF")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        paths.sort();
        QVERIFY(paths.size() > 30);
        for (const QString &p : paths) {
            QTest::addRow("%s widest", qPrintable(shipped.relativeFilePath(p))) << p << int(Values::Widest);
            QTest::addRow("%s plant", qPrintable(shipped.relativeFilePath(p))) << p << int(Values::Plant);
            QTest::addRow("%s ordinary", qPrintable(shipped.relativeFilePath(p))) << p << int(Values::Ordinary);
        }
    }
    void everyFieldFitsAtItsWidest()
    {
        QFETCH(QString, path);
        QFETCH(int, values);
        if (!m_db)
            QSKIP("no PostgreSQL server in this run");
        const Finding f = measure(path, m_columns, Values(values));
        if (!f.unknown.isEmpty())
            qInfo().noquote() << "measured as texts of 20 characters (no column of the name):" << f.unknown.join(u", ");
        if (Values(values) == Values::Ordinary)
            qInfo().noquote() << QStringLiteral("%1 printed sizes measured at an ordinary size").arg(f.sizes);
        QVERIFY2(f.faults.isEmpty(), qPrintable(f.faults.join(u'\n')));
    }

    // The layouts measured are every layout a document prints with: each registered one (the
    // REPORT rows of both editions) is a shipped file of the rows above.
    void everyRegisteredLayoutIsMeasured()
    {
        if (!m_db)
            QSKIP("no PostgreSQL server in this run");
        const QDir shipped(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources/ReportFile")));
        QStringList registered, missing;
        for (auto r = m_db->con().exec(QStringLiteral("select distinct fstrFileName from REPORT order by 1")); r.next();) {
            const QString file = r.value(0).toString().trimmed();
            registered << file;
            if (!QFileInfo::exists(shipped.filePath(file + QStringLiteral(".rmf"))) && !QFileInfo::exists(shipped.filePath(file + QStringLiteral(".RMF"))))
                missing << file;
        }
        const int files = int(shipped.entryList({QStringLiteral("*.rmf"), QStringLiteral("*.RMF")}, QDir::Files).size())
                          + int(QDir(shipped.filePath(QStringLiteral("Simple"))).entryList({QStringLiteral("*.rmf")}, QDir::Files).size());
        qInfo().noquote() << QStringLiteral("%1 registered layouts, %2 shipped layout files measured").arg(registered.size()).arg(files);
        QVERIFY(registered.size() > 25);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }
};

TAVREL_TEST(LayoutFitTest);
#include "LayoutFitTest.moc"
