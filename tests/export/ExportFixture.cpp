/*
 * Builds the small data set and grid that export tests write out, and reads the written files
 * back. The constructor defines the fields, opens the data set and fills it before binding the
 * grid to it. For checking results, parseCsv turns CSV bytes into rows of fields and unzip takes
 * one member out of an archive.
 */
#include "tests/support/Patience.h"
#include "tests/export/ExportFixture.h"
#include "platform/widgets/GridColumn.h"
#include <QDate>
#include <QProcess>

// Five fixed rows come first, then extraRows plain ones; zero or less adds none. The fixed rows
// sum to 16.5 in fdblQty and 1286.083 in fdblAmount, and each extra row adds 1.0 and 2.0.
ExportFixture::ExportFixture(int extraRows)
{
    ds.addField(QStringLiteral("fstrCode"), QMetaType::QString);
    ds.addField(QStringLiteral("fstrName"), QMetaType::QString);
    ds.addField(QStringLiteral("fdblQty"), QMetaType::Double);
    ds.addField(QStringLiteral("fdblAmount"), QMetaType::Double);
    ds.addField(QStringLiteral("fdatDate"), QMetaType::QDate);
    ds.addField(QStringLiteral("fstrSecret"), QMetaType::QString);
    ds.open();
    // Values are given by position, so they must follow the order of the addField calls.
    ds.appendRecord({QStringLiteral("A001"), QStringLiteral("普通纸"), 10.0, 1234.5, QDate(2024, 1, 5), QStringLiteral("h1")});
    ds.appendRecord({QStringLiteral("A,002"), QStringLiteral("说\"引号\"的纸"), 2.5, 100.25, QDate(2024, 1, 31), QStringLiteral("h2")});
    ds.appendRecord({QStringLiteral("A003"), QStringLiteral("两行\n文字"), 0.0, -50.0, QVariant(), QStringLiteral("h3")});
    ds.appendRecord({QStringLiteral("A004"), QStringLiteral("  空格  "), 3.0, 0.333, QDate(2024, 2, 1), QStringLiteral("h4")});
    ds.appendRecord({QStringLiteral("<b>&"), QStringLiteral("x{y}\\z"), 1.0, 1.0, QDate(2024, 2, 2), QStringLiteral("h5")});
    // Codes are padded to four digits: i = 7 gives B0007.
    for (int i = 0; i < extraRows; ++i)
        ds.appendRecord({QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("加行"), 1.0, 2.0,
                         QDate(2024, 3, 1), QString()});
    ds.first();

    grid.setDataSet(&ds);
    grid.addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    widgets::GridColumn *code = grid.addColumn(QStringLiteral("fstrCode"), QStringLiteral("编号"), 70);
    code->setFooterKind(widgets::FooterKind::Text);
    code->setFooterText(QStringLiteral("合计"));
    grid.addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 120)->setFooterKind(widgets::FooterKind::Count);
    widgets::GridColumn *qty = grid.addColumn(QStringLiteral("fdblQty"), QStringLiteral("本期|数量"), 70);
    qty->setDisplayFormat(QStringLiteral("0.00"));
    qty->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *amount = grid.addColumn(QStringLiteral("fdblAmount"), QStringLiteral("本期|金额"), 90);
    amount->setDisplayFormat(QStringLiteral("#,##0.00"));
    amount->setFooterKind(widgets::FooterKind::Sum);
    grid.addColumn(QStringLiteral("fdatDate"), QStringLiteral("日期"), 80);
    // The texts h1 to h5 stand in this hidden column alone, so finding one in an export shows that
    // the column was written.
    grid.addColumn(QStringLiteral("fstrSecret"), QStringLiteral("隐藏"), 50)->setVisible(false);
    grid.setFooterVisible(true);
}

// Walks the text once, with quoted telling whether commas and line breaks are data or separators.
// The input "a""b",c gives the two fields a"b and c.
QList<QStringList> parseCsv(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left in place would become part of the first field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        any = true;
        if (quoted) {
            if (ch == u'"') {
                // Two quotes inside a quoted field stand for one, so the second is skipped; a
                // single one ends the quoted part.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << field;
            field.clear();
        } else if (ch == u'\r' || ch == u'\n') {
            // CR and LF together count as one break, or each line would be followed by a row with
            // one empty field.
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
            any = false;
        } else {
            field += ch;
        }
    }
    // Keeps a last row that has no line break after it. Text that ends in a break leaves any false
    // and adds nothing, and empty input gives no rows.
    if (any) {
        row << field;
        rows << row;
    }
    return rows;
}

// Needs the unzip program on the machine; its -p option writes the member's bytes to standard
// output. A failed wait or a nonzero exit code gives an empty array, so callers should check for
// that before comparing.
QByteArray unzip(const QString &zip, const QString &member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!testsupport::waitForFinished(p, 30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}
