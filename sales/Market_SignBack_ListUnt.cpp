/*
 * Lets the user record what came back for a delivery note, from one list window that serves two
 * lists and two small dialogs. The list's constructor picks its SQL, filter condition and titles
 * by the reasons flag; a double click reads the note's key, runs the matching dialog and, if it is
 * accepted, hands the dialog's texts to the signback functions, which do the update. The dialogs
 * themselves write nothing to the note. The acknowledgement dialog does change the stored
 * deliverers directly, through its context menu.
 */
#include "sales/Market_SignBack_ListUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/EditButtonKeys.h"
#include "sales/Market_SignBack_Rules.h"
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {
// Makes a button with the object name and caption both dialogs need; the parent owns it, and the
// caller connects its click.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

TMarket_receipt_DocuFrm::TMarket_receipt_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Market_receipt_DocuFrm"));
    setWindowTitle(QStringLiteral("回执"));
    SendGoodEdt = new QLineEdit(this);
    SendGoodEdt->setObjectName(QStringLiteral("SendGoodEdt"));
    SendGoodBtn = new QToolButton(this);
    SendGoodBtn->setObjectName(QStringLiteral("SendGoodBtn"));
    SendGoodBtn->setText(QStringLiteral("…"));
    widgets::openWithKeys(SendGoodEdt, SendGoodBtn);
    connect(SendGoodBtn, &QToolButton::clicked, this, [this] { ShowDeliverers(); });
    sListGrd = new widgets::DataGrid(this);
    sListGrd->setObjectName(QStringLiteral("sListGrd"));
    PrepareDropDownGrid(sListGrd);
    sListGrd->hide();
    // A press takes the first column of the current row, the only one DelivererList selects. The
    // list number must be the 1 that ShowDeliverers set and the data set must be open with rows;
    // the grid is hidden in either case, so pressing on an empty list just closes it.
    connect(sListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        db::DataSet *rows = sListGrd->dataSet();
        if (sListGrd->property("listNo").toInt() == 1 && rows && rows->isActive() && !rows->isEmpty())
            SendGoodEdt->setText(rows->field(0)->asString().trimmed());
        sListGrd->hide();
    });
    bjdelPop = new QMenu(this);
    bjdelPop->setObjectName(QStringLiteral("bjdelPop"));
    QAction *del = bjdelPop->addAction(QStringLiteral("删除送货人"));
    del->setObjectName(QStringLiteral("N1"));
    QAction *save = bjdelPop->addAction(QStringLiteral("保存送货人"));
    save->setObjectName(QStringLiteral("N2"));
    // The custom policy replaces the line edit's standard context menu with the deliverer menu.
    SendGoodEdt->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SendGoodEdt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { bjdelPop->popup(SendGoodEdt->mapToGlobal(p)); });
    // The name is whatever stands in the box, typed or picked. Clearing it afterwards means
    // OkClick will ask for a deliverer again.
    connect(del, &QAction::triggered, this, [this] {
        signback::DeleteDeliverer(CON(), SendGoodEdt->text());
        SendGoodEdt->clear();
        ShowMsg(QStringLiteral("删除成功"));
    });
    // SaveDeliverer returns false only for a blank name, so that branch asks for the name. A name
    // already in the list also returns true and gives the success message.
    connect(save, &QAction::triggered, this, [this] {
        if (signback::SaveDeliverer(CON(), SendGoodEdt->text()))
            ShowMsg(QStringLiteral("增加成功"));
        else
            ShowMsg(GetRequiredMsg(QStringLiteral("送货人")));
    });

    RadioButton1 = new QRadioButton(QStringLiteral("已签收"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Checking the button in code does not emit released, so the remark starts empty although this
    // choice is already marked.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("已收款"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("无签收"), this);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    // The signal is released, not toggled: with toggled, the button that loses its check would
    // also run this handler and its else branch would clear the remark. The else branch serves a
    // release that leaves the button unchecked, such as the pointer being dragged off it.
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::released, this, [this, r] {
            if (r->isChecked()) {
                // The caption becomes the remark and replaces what was typed. RecordReply later
                // tests whether the remark begins with "无签收", so renaming RadioButton3 without
                // changing that test would stop notes from being marked unsigned.
                Memo1->setPlainText(r->text());
                // Typing goes on after the chosen text.
                Memo1->moveCursor(QTextCursor::End);
                Memo1->setFocus();
            } else {
                Memo1->clear();
            }
        });
    OkBtn = button(this, "OkBtn", QStringLiteral("确定"));
    CloseBtn = button(this, "CloseBtn", QStringLiteral("关闭"));
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    auto *edit = new QHBoxLayout;
    edit->addWidget(SendGoodEdt, 1);
    edit->addWidget(SendGoodBtn);
    form->addRow(QStringLiteral("送货人"), edit);
    auto *radios = new QHBoxLayout;
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        radios->addWidget(r);
    form->addRow(QString(), radios);
    form->addRow(QStringLiteral("备注"), Memo1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CloseBtn);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 36, 16, 12);
    outer->addLayout(form);
    outer->addLayout(buttons);
    resize(380, 240);
    FormCreate();
}

// Refills the drop-down from scratch on each call: the old data set is detached and its columns
// cleared before ShowDropDownGrid gets the deliverers' statement, the text in the box, and the
// box's position and width. The position is mapped to the dialog because the grid is the dialog's
// child, not the line edit's.
void TMarket_receipt_DocuFrm::ShowDeliverers()
{
    const signback::Statement s = signback::DelivererList();
    // The cellPressed handler checks this number before it copies a name into the box.
    sListGrd->setProperty("listNo", 1);
    sListGrd->setDataSet(nullptr);
    sListGrd->clearColumns();
    ShowDropDownGrid(1, sListGrd, s.sql, SendGoodEdt->text(), SendGoodEdt->mapTo(this, QPoint(0, 4)), SendGoodEdt->width(), false,
                     s.params);
    // The grid is a sibling of the other controls and would be covered by those stacked above it.
    sListGrd->raise();
}

// A blank deliverer keeps the dialog open with the focus back in the box. The trim here serves
// only the test; RecordClick trims again when it stores the name. The remark is not checked.
void TMarket_receipt_DocuFrm::OkClick()
{
    if (SendGoodEdt->text().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("送货人")));
        SendGoodEdt->setFocus();
        return;
    }
    accept();
}

// Asks for one free text. The OK button is wired straight to accept, so unlike the acknowledgement
// dialog it puts no condition on the text.
TMarket_ReasonFrm::TMarket_ReasonFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Market_ReasonFrm"));
    setWindowTitle(QStringLiteral("原因"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    OkBtn = button(this, "OkBtn", QStringLiteral("确定"));
    CloseBtn = button(this, "CloseBtn", QStringLiteral("关闭"));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 36, 16, 12);
    outer->addWidget(new QLabel(QStringLiteral("原因"), this));
    outer->addWidget(Memo1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);
    resize(360, 220);
    FormCreate();
}

// Builds either list from the same columns; m_reasons is kept because RecordClick needs it to
// choose the dialog and the update.
TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm::TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm(bool reasons, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_reasons(reasons)
{
    setObjectName(reasons ? QStringLiteral("Market_ReplyNoSign_ListRepFrm") : QStringLiteral("Market_NotReceipt_DeliverGoodsBill_ListRepFrm"));
    setWindowTitle(reasons ? QStringLiteral("已回执未签收送货单") : QStringLiteral("未回执送货单"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    OpenOnShow = true;
    const signback::Statement s = reasons ? signback::ReplyNoSignList() : signback::NotReceiptList();
    ListSQL = s.sql;
    ListParams = s.params;
    FilterSource = QStringLiteral("OWarehouseMaster");
    // The call returns the condition text and fills FilterParams with the values bound in it.
    // ListParams holds its own set for ListSQL, so a change to the condition must reach both.
    FilterCondition = reasons ? signback::ReplyNoSignCondition(FilterParams) : signback::NotReceiptCondition(FilterParams);
    struct Col
    {
        const char *field, *title;
        int width;
    };
    // The order matters: PicArr has to stay at index 1, because the press handler below tests for
    // column 1 by number.
    const Col cols[] = {{"rowno", "#", 30},           {"PicArr", "", 20},
                        {"CKD", "凭证号", 100},          {"fdatMakeDate", "制单日期", 85},
                        {"fstrCustomerID", "客户代码", 70}, {"fstrCustomerName", "客户名称", 140},
                        {"fdblBillMoney", "金额", 80},     {"fstr4", "备注", 120},
                        {"fstrCustomerAddressName", "送货地址", 140}, {"fstrCustomerContactName", "联系人", 60},
                        {"fstrRevPersonTel", "电话", 90},  {"fstrMakePerson", "制单人", 60},
                        {"fstrCheckPerson", "审核人", 60}, {"fdatCheckDate", "审核日期", 85},
                        {"fstrSalePerson", "销售人员", 60}, {"fdatjsDate", "结算日期", 85},
                        {"fstr2", "订单号", 100}};
    for (const Col &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    DBGridEh1->columnByField(QStringLiteral("fdblBillMoney"))->setFooterKind(widgets::FooterKind::Sum);
    auto *hint = new QLabel(QStringLiteral("双击填写回执内容"), Panel2);
    hint->setObjectName(QStringLiteral("Label1"));
    // A widget can have only one layout, so the hint goes to the front of the panel's existing box
    // layout, and a layout is made only as the fallback.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertWidget(0, hint);
    else
        (new QHBoxLayout(Panel2))->addWidget(hint);
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { RecordClick(); });
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        if (IsXInColumn(*DBGridEh1, 1, pos.x()))
            OpenCurrentNote();
    });
    FormCreate();
}

// Does nothing without a current row. The key is read before the modal dialog opens, so the update
// goes to the note that was double-clicked.
void TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm::RecordClick()
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty())
        return;
    const QString ckd = q->value(QStringLiteral("CKD")).toString().trimmed();
    if (m_reasons) {
        // The cast gives null if no window of this class comes back, and the note is then left
        // unchanged, as it is when the dialog is cancelled.
        auto *dlg = qobject_cast<TMarket_ReasonFrm *>(EnsureRegisteredWindow(QStringLiteral("TMarket_ReasonFrm")));
        if (!dlg || DialogService::current().execModal(dlg) != QDialog::Accepted)
            return;
        signback::RecordReason(CON(), ckd, dlg->Memo1->toPlainText());
        return;
    }
    auto *dlg = qobject_cast<TMarket_receipt_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TMarket_receipt_DocuFrm")));
    if (!dlg || DialogService::current().execModal(dlg) != QDialog::Accepted)
        return;
    // The deliverer is trimmed but the remark is not, so a leading space before "无签收" keeps
    // RecordReply from marking the note unsigned.
    signback::RecordReply(CON(), ckd, dlg->SendGoodEdt->text().trimmed(), dlg->Memo1->toPlainText());
}

// Opens the current row's note in the delivery document window. False means there was no row, no
// such window, or the note could not be opened; true is returned after the modal window has been
// run.
bool TMarket_NotReceipt_DeliverGoodsBill_ListRepFrm::OpenCurrentNote()
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"));
    if (!doc)
        return false;
    // A note opens by its key, not by loading every note.
    if (!doc->OpenBill(q->value(QStringLiteral("CKD")).toString().trimmed()))
        return false;
    DialogService::current().execModal(doc);
    return true;
}
