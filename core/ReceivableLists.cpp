/*
 * Supplies the parts that several receivables lists share: grid columns, heading rows above the
 * grid and the page set-up of a printed statement. The heading functions create empty labels in
 * the list's Panel2 and hand them back, so the caller fills in the texts. The print set-up stands
 * apart from the list: it takes its values as arguments and looks up only the contact details in
 * the database.
 */
#include "core/ReceivableLists.h"
#include "core/CommonSql.h"
#include "core/ListFormSupport.h"
#include "core/LoginContext.h"
#include "core/OperationRptListFrm.h"
#include "core/ReceivableLists_Rules.h"
#include "platform/data/Connection.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QDate>
#include <QFrame>
#include <QLabel>

namespace {
QLabel *namedLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

void insertHeadingRow(TVazozodarir_OperationRptListFrm &list, QLayout *row)
{
    // Index 0 puts the row ahead of what the layout already holds, so a heading added later lands
    // before an earlier one. A panel without a layout takes the row as its layout.
    if (auto *box = qobject_cast<QBoxLayout *>(list.Panel2->layout()))
        box->insertLayout(0, row);
    else
        list.Panel2->setLayout(row);
}
} // namespace

void AddOpenItemColumns(widgets::DataGrid &grid, bool sumBillMoney)
{
    struct Col
    {
        const char *field, *title;
        int width;
    };
    static const Col cols[] = {{"rowno", "#", 30},          {"PicArr", " ", 20},
                               {"DJH", "单据号", 100},        {"fstrsType", "单据类型", 70},
                               {"fdatMakeDate", "制单日期", 85}, {"fstrCustomerID", "客户代码", 70},
                               {"fstrCustomerName", "客户名称", 140}, {"fdblBillMoney", "金额", 80},
                               {"fdblwq", "未清金额", 80},      {"fstrSalePerson", "销售人员", 60},
                               {"fstrFkModeID", "付款方式", 70}, {"fdatjsDate", "结算日期", 85},
                               {"fstrMakePerson", "制单人员", 60}, {"fstrCheckPerson", "审核人员", 60},
                               {"fdatCheckDate", "审核日期", 85}};
    // Titles go through fromUtf8 because they hold Chinese characters; the field names are plain
    // ASCII.
    for (const Col &c : cols)
        grid.addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // The columns must exist before they are looked up, and the names must match entries of cols,
    // since the result is used directly.
    for (const char *f : {"fdblBillMoney", "fdblwq"})
        grid.columnByField(QLatin1String(f))->setFormatMarker(widgets::FormatMarker::Money);
    grid.columnByField(QStringLiteral("fdblwq"))->setFooterKind(widgets::FooterKind::Sum);
    if (sumBillMoney)
        grid.columnByField(QStringLiteral("fdblBillMoney"))->setFooterKind(widgets::FooterKind::Sum);
}

QLabel *AddReportHeading(TVazozodarir_OperationRptListFrm &list, const QString &labelName)
{
    QLabel *label = namedLabel(list.Panel2, labelName);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    row->addWidget(label, 1);
    insertHeadingRow(list, row);
    return label;
}

void AddStatementHeading(TVazozodarir_OperationRptListFrm &list, QLabel *&periodLabel, QLabel *&customerLabel)
{
    // Both labels belong to Panel2; the references only give the caller access, to set period and
    // customer.
    periodLabel = namedLabel(list.Panel2, QStringLiteral("Label1"));
    customerLabel = namedLabel(list.Panel2, QStringLiteral("CustomerLbl"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    row->addWidget(periodLabel);
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("客户名称:"), list.Panel2));
    row->addWidget(customerLabel, 1);
    insertHeadingRow(list, row);
}

gridexport::PrintSetup CustomerStatementPrintSetup(const QString &customerName, const QString &customerId,
                                                   const QString &start, const QString &end)
{
    QString contact, office, mobile, address;
    // Without a connection or a matching card the four texts stay empty, and the page is still set
    // up: the contact line is then "联系人:" and two blanks.
    if (db::Connection *con = CommonConnection()) {
        auto r = con->exec(receivablelists::CustomerContactSql(),
                           {{QStringLiteral("cid"), customerId.trimmed()}});
        if (r.next()) {
            // The indexes follow the column order of CustomerContactSql.
            contact = r.value(0).toString().trimmed();
            office = r.value(1).toString().trimmed();
            mobile = r.value(2).toString().trimmed();
            address = r.value(3).toString().trimmed();
        }
    }
    const QString title = customerName + QStringLiteral("对帐表");
    gridexport::PrintSetup setup = listform::ListPrintSetup(title, QString());
    // The empty entries hold their place as blank lines, one between the title and the period and
    // one below the address.
    setup.headerLines = {title,
                         QString(),
                         QStringLiteral("(") + start + QStringLiteral("----") + end + QStringLiteral(")"),
                         QStringLiteral("联系人:") + contact + QLatin1Char(' ') + office + QLatin1Char(' ') + mobile,
                         QStringLiteral("地址:") + address,
                         QString()};
    // Three empty lines at the left of the header: room kept beside the title.
    setup.headerLeftLines = {QString(), QString(), QString()};
    setup.footerLeft = QStringLiteral("编制单位:") + CompanyName;
    setup.footerRight = QStringLiteral("打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    return setup;
}

