#include "sales/SalesDocumentPicks.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "masterdata/BaseData_Partners.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_Order_Rules.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace sales {

QString JoinPhoneNumbers(const QString &office, const QString &mobile)
{
    const QString o = office.trimmed(), m = mobile.trimmed();
    if (!o.isEmpty() && !m.isEmpty())
        return o + u'/' + m;
    return o.isEmpty() ? m : o;
}

void ShowSalesList(int no, widgets::DataGrid *grid, QWidget *anchor, QWidget *window)
{
    const QPoint at = anchor->mapTo(window, QPoint(0, 0));
    const auto *edit = qobject_cast<const QLineEdit *>(anchor);
    const QString current = edit ? edit->text() : QString();
    grid->setProperty("listNo", no);
    grid->setDataSet(nullptr);
    grid->clearColumns();
    if (no == 2) {
        ShowDropDownGrid(no, grid, QStringLiteral("select fstrManName, fstrManCode from Sale_SaleMan order by fstrManCode"),
                         current, at, anchor->width(), false);
    } else {
        ShowDropDownGrid(no, grid,
                         QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind "
                                        "order by PCDate"),
                         current, at, anchor->width(), true, {{QStringLiteral("kind"), QStringLiteral("付款")}});
    }
}

bool ApplyPaymentTermsRow(db::DataSet &m, const db::DataSet &row)
{
    if (row.field(0)->asString() == NewRowMarker) {
        OpenRegisteredWindow(QStringLiteral("TBaseData_PaymentCondition_EdtFrm"));
        return false;
    }
    if (m.state() == db::DataSet::State::Browse)
        m.edit();
    m.setValue(QStringLiteral("fstrFkModeid"), row.value(QStringLiteral("PCName")));
    m.setValue(QStringLiteral("fdblFkTs"), row.value(QStringLiteral("PCDate")));
    m.setValue(QStringLiteral("fstrFkMode"), row.value(QStringLiteral("Pcfashion")));
    m.setValue(QStringLiteral("fdblFkMonth"), row.value(QStringLiteral("fdbl1")));
    return true;
}

SecondPage BuildSecondPage(QWidget *page, const std::array<SecondPageEdit, 4> &edits, int tag)
{
    SecondPage out;
    auto *g = new QGridLayout(page);
    int row = 0;
    auto place = [&](const QString &caption, QWidget *w) {
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(w, row, 1);
        ++row;
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        auto *e = new widgets::DbEdit(page);
        e->setObjectName(QLatin1String(edits[i].objectName));
        e->setDataField(QLatin1String(edits[i].field));
        e->setTag(tag);
        out.edits[i] = e;
        place(QString::fromUtf8(edits[i].caption), e);
    }
    out.ysk = new QLineEdit(page);
    out.ysk->setObjectName(QStringLiteral("YskEdt"));
    out.dqys = new QLineEdit(page);
    out.dqys->setObjectName(QStringLiteral("DqysEdt"));
    for (QLineEdit *e : {out.ysk, out.dqys})
        e->setReadOnly(true);
    place(QStringLiteral("应收款"), out.ysk);
    place(QStringLiteral("到期应收"), out.dqys);
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
    return out;
}

void FillReceivableBoxes(db::Connection &con, const QString &customerId, QLineEdit *ysk, QLineEdit *dqys)
{
    if (customerId.trimmed().isEmpty())
        return;
    const Receivables r = CustomerReceivables(con, customerId.trimmed(), LoginDate);
    ysk->setText(QString::number(r.closing, 'g', 15));
    dqys->setText(QString::number(r.due, 'g', 15));
}

bool TakeTypedText(widgets::DataGrid *grid, QString *field, QString *text)
{
    widgets::GridColumn *col = grid->column(grid->currentColumn());
    if (!col || !grid->isEditorOpen() || grid->editorText().isEmpty())
        return false;
    QString t = grid->editorText();
    if (t.contains(QStringLiteral("。"))) {
        t.replace(QStringLiteral("。"), QStringLiteral("."));
        grid->setEditorText(t);
    }
    if (t.endsWith(u'.'))
        return false;
    *field = col->fieldName().toUpper();
    *text = t;
    return true;
}

void CheckStoredBillInSave(db::Connection &con, const QString &table, const QString &keyField, const QString &stateField, const QString &billNo,
                           int loadedVersion)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString &name : {table, keyField, stateField})
        if (!plain.match(name).hasMatch())
            throw std::invalid_argument("CheckStoredBillInSave: not a plain name");
    auto r = con.exec(QStringLiteral("select %1, coalesce(fbitIsCheck, 0), coalesce(fintVersion, 0) from %2 where %3 = :no "
                                       "for update")
                            .arg(stateField, table, keyField),
                        {{QStringLiteral("no"), billNo}});
    if (!r.next()) {
        ShowMsg(QStringLiteral("此单据已删除，请刷新列表!"));
        db::abort();
    }
    if (r.value(0).toString().trimmed() != QStringLiteral("未定") || r.value(1).toInt() != 0) {
        ShowMsg(QStringLiteral("不能修改，请先消审单据"));
        db::abort();
    }
    if (r.value(2).toInt() != loadedVersion) {
        ShowMsg(QStringLiteral("单据已被其他用户修改，请重新打开后再保存"));
        db::abort();
    }
}

void OpenCustomerCard(const QString &customerId)
{
    if (customerId.trimmed().isEmpty())
        return;
    auto *card = qobject_cast<TBaseData_CustomerCard_DocuFrm *>(
        EnsureRegisteredWindow(QStringLiteral("TBaseData_CustomerCard_DocuFrm")));
    if (!card)
        return;
    if (db::DataSet *ds = card->EdtDbs->dataSet()) {
        if (!ds->isActive())
            ds->open();
        ds->setFiltered(false);
        if (!ds->locate(QStringLiteral("fstrCustomerID"), customerId.trimmed()))
            return;
    }
    card->openPage(0);
    DialogService::current().execModal(card);
}

LineSums SumLinesWithCurrent(const db::DataSet &d, const QString &itemField, const QString &moneyField, const QString &taxField)
{
    LineSums sums;
    const int current = d.isEmpty() ? -1 : d.value(QStringLiteral("fintOrder")).toInt();
    const int iOrder = d.fieldIndex(QStringLiteral("fintOrder"));
    const int iItem = d.fieldIndex(itemField);
    const int iMoney = d.fieldIndex(moneyField);
    const int iTax = d.fieldIndex(taxField);
    for (int r = 0; r < d.recordCount(); ++r) {
        if (d.valueAt(r, iOrder).toInt() == current || d.valueAt(r, iItem).toString().trimmed().isEmpty())
            continue;
        sums.money += d.valueAt(r, iMoney).toDouble();
        sums.tax += d.valueAt(r, iTax).toDouble();
    }
    if (current >= 0) {
        sums.money += d.value(moneyField).toDouble();
        sums.tax += d.value(taxField).toDouble();
    }
    return sums;
}

} // namespace sales
