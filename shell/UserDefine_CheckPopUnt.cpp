/*
 * Runs the two ends of a bill's approval on screen. The hand-off dialog loads the bill's pending
 * approval rows, insists on a remark in every row and, once confirmed, sends the requests and then
 * tries the temporary pass if it was ticked. The answer dialog must have its message number set
 * before it is shown; showing it reads the message, the user's own reply row and the present
 * state, and confirming passes the choice to approval::SendAnswer. Arrow buttons lead on to the
 * bill, the model and the phase through windows looked up by class name. Sending runs inside
 * widgets::guarded, whose false result is taken as a refusal.
 */
#include "shell/UserDefine_CheckPopUnt.h"
#include "core/InternalMessages.h"
#include "core/BaseFormParts.h"
#include "shell/UserDefine_Check_Rules.h"
#include "core/Approvals.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/UiErrors.h"
#include "shell/UserDefine_CheckModelUnt.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Each text serves as object name and as registry key. The message windows ask the registry for
// the answer window by the same text as InfoClass, so a change here has to be made there too.
const QString PopClass = QStringLiteral("TUserDefine_CheckPopFrm");
const QString InfoClass = QStringLiteral("TUserDefine_CheckInfoFrm");

// One query object serves one run after another: it is closed before its text changes, and
// clearParams drops the values of the previous run, so only the names in params are bound. Errors
// from open() are left to the caller.
void openQuery(db::Query &q, const QString &sql, const QVariantMap &params)
{
    q.close();
    q.setConnection(&CON());
    q.setSql(sql);
    q.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

QString dateText(const QVariant &v)
{
    // Qt turns an invalid date-time into an empty text, so a value that does not parse leaves the
    // field blank.
    return db::Field::parseDateTime(v).toString(QStringLiteral("yyyy-MM-dd"));
}

// Which document shows a bill, by the leading characters of its number; the first that matches.
struct BillRoute
{
    // Compared, case included, with the start of the trimmed bill number.
    const char *lead;
    // Class name under which the window is registered. It is empty where the lead alone does not
    // decide, as for RKD; Image2Click then chooses by the receipt's kind.
    const char *window;
    const char *table;
    const char *key;
};
// Searched from the top. No lead here is the beginning of another, so the order does not matter at
// present; a new lead such as 35 would have to stand above 3, or numbers starting with 35 would
// open the window of 3.
const BillRoute Routes[] = {
    {"BGJ", "TMarket_Quotation_DocuFrm", "BGJMaster", "BGJ"},
    {"3", "TMarket_Order_DocuFrm", "OperationMaster", "YWD"},
    {"CKD", "TMarket_DeliverGoods_DocuFrm", "OWarehouseMaster", "CKD"},
    {"5", "TMarket_ReturnGoods_DocuFrm", "REOWarehouseMaster", "ROW"},
    {"SSD", "TMarket_Invoice_DocuFrm", "SaleBillMaster", "SSD"},
    {"2", "TPurc_Order_DocuFrm", "StockOrderMaster", "SOD"},
    {"6", "TPurc_ReturnGoods_DocuFrm", "reIWarehouseMaster", "RIW"},
    {"4", "TManu_WorkBillsViewFrm", "", ""},
    {"CFD", "TPurc_Invoice_EdtFrm", "Cggl_CgglFareMaster", "CFD"},
    {"WXD", "TManu_OutProcess_DocuFrm", "Scgl_WaixieMaster", "WXD"},
    {"LLD", "TStora_RecMater_DocuFrm", "DrawMatMaster", "LLD"},
    {"RKD", "", "IWarehouseMaster", "RKD"},
};
} // namespace

// ---------------------------------------------------------------- hand-off window

TUserDefine_CheckPopFrm::TUserDefine_CheckPopFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(PopClass);
    setWindowTitle(QStringLiteral("审批"));
    // Frameless, because BuildBaseCaptionBar at the end of the constructor supplies the title bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(525, 248);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xDE, 0xDF, 0xCE));
    setPalette(pal);

    TempQry = new db::Query(this);
    TempQry->setObjectName(QStringLiteral("TempQry"));
    // The grid edits these rows directly: post() writes a changed remark back to Base_CheckTemp
    // and finds the row by fintID.
    TempQry->setUpdateTable(QStringLiteral("Base_CheckTemp"));
    TempQry->setKeyFields({QStringLiteral("fintID")});
    EdtGrd = new widgets::DataGrid(this);
    EdtGrd->setObjectName(QStringLiteral("EdtGrd"));
    EdtGrd->setDataSet(TempQry);
    // The rows are given by the bill's pending checks. The user only fills in remarks and can
    // neither add nor remove a model.
    EdtGrd->setAllowAppend(false);
    EdtGrd->setAllowInsert(false);
    EdtGrd->setAllowDelete(false);
    EdtGrd->setFooterVisible(false);
    EdtGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    EdtGrd->addColumn(QStringLiteral("fstrCheckMbName"), QStringLiteral("审批模块"), 270)->setReadOnly(true);
    EdtGrd->addColumn(QStringLiteral("fstrmemo"), QStringLiteral("备注"), 191);

    CheckBox1 = new QCheckBox(QStringLiteral("允许临时审核通过"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ConfirmBtn = new QPushButton(QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    SpeedButton1 = new QPushButton(QStringLiteral("取消"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { widgets::guarded([&] { ConfirmBtnClick(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        Tag = 0;
        reject();
    });

    auto *layout = new QVBoxLayout(this);
    for (const char *text : {"此单据需要其它用户的审核", "审批流程将按以下模板执行", "在表中备注栏输入您的信息"})
        layout->addWidget(new QLabel(QString::fromUtf8(text), this));
    layout->addWidget(EdtGrd, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addStretch();
    bottom->addWidget(ConfirmBtn);
    bottom->addWidget(SpeedButton1);
    layout->addLayout(bottom);
    // The caption bar takes its height above the designed body.
    BuildBaseCaptionBar(this, CaptionBarParts, SavedBounds);
    // The size is fixed a second time because the bar's height is known only now: with a bar of 30
    // pixels the dialog becomes 525 by 278, without a bar it stays 525 by 248.
    setFixedSize(525, 248 + (CaptionBarParts.bar ? CaptionBarParts.bar->barHeight() : 0));
}

void TUserDefine_CheckPopFrm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. They must not wipe what the user has ticked, so only a show requested by the program
    // resets the answer.
    if (!event->spontaneous()) {
        Tag = 0;
        CheckBox1->setChecked(false);
        CheckBox1->setVisible(OptionOn(QStringLiteral("YbszCbm16")));
        // Both centres are taken in integers: in an available area of 1920 by 1040 at the origin
        // the centre is (959, 519), a dialog of 525 by 278 has its own at (262, 138), and the
        // window moves to (697, 381).
        if (QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TUserDefine_CheckPopFrm::loadBill(const QString &billNo)
{
    // Repeats the reset that showEvent makes, so a caller that loads the rows without showing the
    // window also starts with Tag 0 and no tick.
    openQuery(*TempQry, approvalmodel::PendingChecksSql(),
              {{QStringLiteral("b"), billNo}});
    Tag = 0;
    CheckBox1->setChecked(false);
    CheckBox1->setVisible(OptionOn(QStringLiteral("YbszCbm16")));
}

void TUserDefine_CheckPopFrm::ConfirmBtnClick()
{
    // A remark still being typed sits in the edit buffer. It is posted first, so that the check
    // below sees it and it reaches the table before the cursor moves.
    if (TempQry->isEditing())
        TempQry->post();
    // Stops at the first row whose remark is empty or only blanks. The cursor stays on that row
    // and the dialog stays open with Tag still 0. With no rows at all the loop is skipped and the
    // dialog is confirmed.
    for (int r = 0; r < TempQry->recordCount(); ++r) {
        TempQry->moveTo(r);
        if (TempQry->value(QStringLiteral("fstrmemo")).toString().trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("备注不为空"));
            return;
        }
    }
    Tag = 1;
    accept();
}

int TUserDefine_CheckPopFrm::confirmModels(const QString &billNo)
{
    // The result is Tag and not the dialog code. loadBill and showEvent set it to 0 and only
    // ConfirmBtnClick sets it to 1, so leaving by Escape counts as not confirmed.
    loadBill(billNo);
    DialogService::current().execModal(this);
    return Tag;
}

int TUserDefine_CheckPopFrm::handOff(const QString &billNo)
{
    // Read once before the dialog opens and tested again below, so a tick counts only where the
    // option offered the box.
    const bool temporaryAllowed = OptionOn(QStringLiteral("YbszCbm16"));
    if (confirmModels(billNo) != 1)
        return 0;
    // Nothing is sent when the server refuses (a model without phases, a phase without approvers).
    bool sent = widgets::guarded([&] {
        // A returned text is only a warning: it is shown and the requests count as sent. An error
        // leaves the lambda instead, guarded() gives false and handOff returns 0 without trying
        // the temporary pass.
        const QString warnings = approval::SendRequests(CON(), LoginUserId, billNo);
        if (!warnings.isEmpty())
            ShowMsg(warnings);
    });
    if (!sent)
        return 0;
    if (temporaryAllowed && CheckBox1->isChecked())
        widgets::guarded([&] {
            // The requests are sent either way; a refused audit says why the bill stays open.
            QString refusal;
            // Runs only after the requests went out. Whatever happens here, handOff still returns
            // 1, because the hand-off itself has succeeded.
            approval::TemporaryPass(CON(), LoginUserId, billNo, &refusal);
            if (!refusal.isEmpty())
                ShowMsg(QStringLiteral("临时审核未通过: ") + refusal);
        });
    return Tag;
}

// ---------------------------------------------------------------- answer window

TUserDefine_CheckInfoFrm::TUserDefine_CheckInfoFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(InfoClass);
    setWindowTitle(QStringLiteral("审批信息"));
    resize(520, 350);
    auto ro = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    // The caller's name is used as object name, and the hint is the tooltip that explains the bare
    // arrow.
    auto link = [this](const char *name, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(Qt::RightArrow);
        b->setAutoRaise(true);
        b->setToolTip(hint);
        return b;
    };
    // Three result sets of one message: MasterQry holds its copies, DataQry the current user's own
    // replies, ReplyQry everybody's replies. ReplyQry is opened only when the history is unfolded.
    MasterQry = new db::Query(this);
    MasterQry->setObjectName(QStringLiteral("MasterQry"));
    DataQry = new db::Query(this);
    DataQry->setObjectName(QStringLiteral("DataQry"));
    ReplyQry = new db::Query(this);
    ReplyQry->setObjectName(QStringLiteral("ReplyQry"));
    UserEdt = ro("UserEdt");
    KindEdt = ro("KindEdt");
    StateEdt = ro("StateEdt");
    BillDateEdt = ro("BillDateEdt");
    BillNoEdt = ro("BillNoEdt");
    ModelEdt = ro("ModelEdt");
    RequestDateEdt = ro("RequestDateEdt");
    PhaseEdt = ro("PhaseEdt");
    MemoEdt = new QPlainTextEdit(this);
    MemoEdt->setObjectName(QStringLiteral("MemoEdt"));
    MemoEdt->setReadOnly(true);
    MemoEdt->setMaximumHeight(50);
    Image1 = link("Image1", QStringLiteral("显示历史记录"));
    Image1->setCheckable(true);
    Image1->setText(QStringLiteral("显示历史记录"));
    Image1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Image2 = link("Image2", QStringLiteral("打开单据"));
    Image3 = link("Image3", QStringLiteral("查看模板"));
    Image4 = link("Image4", QStringLiteral("查看阶段"));

    HistoryGrd = new widgets::DataGrid(this);
    HistoryGrd->setObjectName(QStringLiteral("HistoryGrd"));
    HistoryGrd->setDataSet(ReplyQry);
    HistoryGrd->setReadOnly(true);
    HistoryGrd->setFooterVisible(false);
    HistoryGrd->addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 30);
    HistoryGrd->addColumn(QStringLiteral("fstrJdName"), QStringLiteral("阶段"), 100);
    // Who answered the row; empty while its approver has not.
    HistoryGrd->addColumn(QStringLiteral("fstrReplyUser"), QStringLiteral("审批人"), 80);
    HistoryGrd->addColumn(QStringLiteral("fdatReply"), QStringLiteral("回复日期"), 120)->showDateAs(QStringLiteral("yyyy-MM-dd hh:mm"));
    HistoryGrd->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 160);
    // Panel and grid are the same widget, so hiding HistoryPnl hides the grid.
    HistoryPnl = HistoryGrd;
    HistoryPnl->hide();

    AnswerCbx = new QComboBox(this);
    AnswerCbx->setObjectName(QStringLiteral("AnswerCbx"));
    AnswerCbx->addItem(QStringLiteral("未批准"), QStringLiteral("0"));
    AnswerCbx->addItem(QStringLiteral("已批准"), QStringLiteral("1"));
    // Starts with nothing selected, so that an answer has to be chosen; AddBtnClick refuses index
    // -1. The item data "0" or "1", not the visible text, is what gets sent.
    AnswerCbx->setCurrentIndex(-1);
    AnswerMemoEdt = new QLineEdit(this);
    AnswerMemoEdt->setObjectName(QStringLiteral("AnswerMemoEdt"));
    AddBtn = new QPushButton(QStringLiteral("确定"), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    SpeedButton3 = new QPushButton(QStringLiteral("取消"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));

    // Puts a field and its optional arrow button on one form line; the field takes the spare
    // width.
    auto row = [this](QWidget *a, QWidget *b = nullptr) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a, 1);
        if (b)
            h->addWidget(b);
        return w;
    };
    auto *request = new QFormLayout;
    request->addRow(QStringLiteral("用户"), UserEdt);
    request->addRow(QStringLiteral("请求审批"), KindEdt);
    request->addRow(QStringLiteral("状态"), StateEdt);
    request->addRow(QStringLiteral("单据日期"), BillDateEdt);
    request->addRow(QStringLiteral("单据编号"), row(BillNoEdt, Image2));
    request->addRow(QStringLiteral("模板"), row(ModelEdt, Image3));
    request->addRow(QStringLiteral("请求日期"), RequestDateEdt);
    request->addRow(QStringLiteral("阶段"), row(PhaseEdt, Image4));
    request->addRow(QStringLiteral("备注"), MemoEdt);
    auto *answer = new QFormLayout;
    answer->addRow(QStringLiteral("回答"), AnswerCbx);
    answer->addRow(QStringLiteral("备注"), AnswerMemoEdt);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Image1);
    buttons->addStretch();
    buttons->addWidget(AddBtn);
    buttons->addWidget(SpeedButton3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(request);
    layout->addWidget(HistoryPnl, 1);
    layout->addLayout(answer);
    layout->addLayout(buttons);

    connect(Image1, &QToolButton::toggled, this, [this](bool on) { widgets::guarded([&] { toggleHistory(on); }); });
    connect(Image2, &QToolButton::clicked, this, [this] { widgets::guarded([&] { Image2Click(); }); });
    connect(Image3, &QToolButton::clicked, this, [this] {
        widgets::guarded([&] {
            // Without a reply row of the user's own, the model window is called with an empty id.
            // The phase button below does the same.
            if (auto *w = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm"))))
                w->showModel(DataQry->isEmpty() ? QString() : DataQry->value(QStringLiteral("fstrmbid")).toString());
        });
    });
    connect(Image4, &QToolButton::clicked, this, [this] {
        widgets::guarded([&] {
            if (auto *w = qobject_cast<TUserDefine_CheckPhaseListFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckPhaseListFrm"))))
                w->showPhase(DataQry->isEmpty() ? QString() : DataQry->value(QStringLiteral("fstrJdid")).toString());
        });
    });
    // The dialog closes only when the answer was recorded. AddBtnClick guards its own database
    // call, so a refusal comes back as false and the window stays open.
    connect(AddBtn, &QPushButton::clicked, this, [this] {
        if (AddBtnClick())
            accept();
    });
    connect(SpeedButton3, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TUserDefine_CheckInfoFrm::onFormShow()
{
    if (CommonConnection() && CommonConnection()->isOpen())
        widgets::guarded([&] { loadMessage(); });
    // If the button is already unchecked, setChecked emits no toggled signal. The direct call
    // makes sure that the panel is hidden and the height is back at 350 in that case too.
    Image1->setChecked(false);
    toggleHistory(false);
}

void TUserDefine_CheckInfoFrm::loadMessage()
{
    openQuery(*MasterQry, approvalmodel::MessageCopiesSql(),
              {{QStringLiteral("s"), MessageNo}});
    // The current user's own reply row of the message (by user id: names are not unique), open
    // ones first.
    openQuery(*DataQry, approvalmodel::OwnRepliesSql(),
              {{QStringLiteral("s"), MessageNo}, {QStringLiteral("u"), LoginUserId}});
    // Both readers take the current row, which is the first one after opening, and give an empty
    // value when the query has no rows. An unknown message therefore shows blank fields.
    auto m = [this](const char *f) { return MasterQry->isEmpty() ? QVariant() : MasterQry->value(QLatin1String(f)); };
    auto d = [this](const char *f) { return DataQry->isEmpty() ? QString() : DataQry->value(QLatin1String(f)).toString(); };
    UserEdt->setText(m("fstrSendName").toString());
    KindEdt->setText(m("fstr1").toString());
    // Where the request stands for this user now, not the state it was sent with: a withdrawn
    // request, or one whose bill is gone, takes no answer.
    const QString state = msg::ApprovalState(CON(), MessageNo, LoginUserId);
    // The state text stored with the message is only a fallback for display. Whether an answer is
    // accepted depends on the computed state alone.
    StateEdt->setText(state.isEmpty() ? m("fstr4").toString() : state);
    const bool answerable = msg::ApprovalAnswerable(state);
    for (QWidget *w : {static_cast<QWidget *>(AnswerCbx), static_cast<QWidget *>(AnswerMemoEdt), static_cast<QWidget *>(AddBtn)})
        w->setEnabled(answerable);
    BillDateEdt->setText(dateText(m("fdat1")));
    BillNoEdt->setText(m("fstr2").toString());
    RequestDateEdt->setText(dateText(m("fdatSend")));
    MemoEdt->setPlainText(m("fstrContent").toString());
    ModelEdt->setText(d("fstr2"));
    PhaseEdt->setText(d("fstrJdName"));
}

void TUserDefine_CheckInfoFrm::toggleHistory(bool show)
{
    // Read anew at every unfolding, so replies that arrived while the window was open appear after
    // folding and unfolding once.
    if (show)
        openQuery(*ReplyQry, approvalmodel::AllRepliesSql(),
                  {{QStringLiteral("s"), MessageNo}});
    HistoryPnl->setVisible(show);
    Image1->setArrowType(show ? Qt::DownArrow : Qt::RightArrow);
    resize(width(), show ? 448 : 350);
}

bool TUserDefine_CheckInfoFrm::AddBtnClick()
{
    if (AnswerCbx->currentIndex() < 0) {
        ShowMsg(QStringLiteral("请选择回答"));
        return false;
    }
    approval::Answer a;
    a.userId = LoginUserId;
    a.billNo = BillNoEdt->text();
    a.smd = MessageNo;
    // DataQry stands on its first row, and OwnRepliesSql puts open rows first. With one closed and
    // one open reply, the open one supplies phase and model.
    a.phaseId = DataQry->isEmpty() ? QString() : DataQry->value(QStringLiteral("fstrJdid")).toString();
    a.modelId = DataQry->isEmpty() ? QString() : DataQry->value(QStringLiteral("fstrmbid")).toString();
    a.check = AnswerCbx->currentData().toString();
    a.memo = AnswerMemoEdt->text();
    QString notice;
    // guarded() turns an error from SendAnswer into false. Nothing is logged then, and the reload
    // greys the answer fields if the request no longer takes an answer.
    if (!widgets::guarded([&] { notice = approval::SendAnswer(CON(), a); })) {
        // Refused (the request was withdrawn meanwhile): the window shows where it stands now.
        widgets::guarded([&] { loadMessage(); });
        return false;
    }
    WriteOperationLog(QStringLiteral("审批回复：") + a.billNo.trimmed() + u' ' + AnswerCbx->currentText()
                      + (a.memo.trimmed().isEmpty() ? QString() : u' ' + a.memo.trimmed()));
    // The answer is recorded; the person who gave it learns that the bill is still not audited.
    if (!notice.isEmpty())
        ShowMsg(notice);
    // The message list shows the answer at once.
    if (QWidget *list = RegisteredWindowInstance(QStringLiteral("TUserDefine_SendMsgFrm")); list && list->isVisible()
        && list->metaObject()->indexOfMethod("showInbox()") >= 0)
        QMetaObject::invokeMethod(list, "showInbox", Qt::DirectConnection);
    return true;
}

void TUserDefine_CheckInfoFrm::Image2Click()
{
    const QString no = BillNoEdt->text().trimmed();
    if (no.isEmpty())
        return;
    // The first matching lead decides and the method ends with it. A number that matches none of
    // the leads does nothing.
    for (const BillRoute &r : Routes) {
        if (!no.startsWith(QLatin1String(r.lead)))
            continue;
        QString window = QString::fromLatin1(r.window);
        // Any kind other than 采购入库, including the empty text for a receipt that is not stored,
        // goes to the outsourcing receipt window.
        if (window.isEmpty()) // receipts: purchase or outsourcing, by the receipt's kind
            window = approvalmodel::ReceiptKind(CON(), no)
                             == QStringLiteral("采购入库")
                         ? QStringLiteral("TPurc_InStorage_DocuFrm")
                         : QStringLiteral("TManu_OutProcessInStorage_DocuFrm");
        QWidget *w = EnsureRegisteredWindow(window);
        if (!w) {
            ShowMsg(QStringLiteral("单据窗口尚未提供: ") + no);
            return;
        }
        // Document windows load the bill themselves, and if OpenBill returns false the window is
        // not shown. Other windows get the number as the WorkBillNo property before they are
        // shown.
        if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w)) {
            if (!doc->OpenBill(no))
                return;
        } else
            w->setProperty("WorkBillNo", no);
        DialogService::current().execModal(w);
        return;
    }
}

void RegisterApprovalHandOffWindow()
{
    RegisterWindow(PopClass, WindowKind::Edit, [] { return new TUserDefine_CheckPopFrm; });
}

void RegisterApprovalWindows()
{
    // Builds on the smaller registration, so the hand-off window is registered in one place for
    // both callers.
    RegisterApprovalHandOffWindow();
    RegisterWindow(InfoClass, WindowKind::Edit, [] { return new TUserDefine_CheckInfoFrm; });
    RegisterApprovalModelWindows();
}
