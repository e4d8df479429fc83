/*
 * Lets users read, write, forward and delete internal messages. The list window loads inbox or
 * sent copies; a press on a row loads its details, and a double click opens the detail window or,
 * for a sent copy, the locked compose window. Composing gathers receivers and attachments in a
 * draft, while title, text and data rows stay in the widgets until draft() joins them for
 * validation and sending. Reads and changes of a copy pass the login user's id along, so each user
 * works on his own copy. Opening the inbox also clears the main window's notice of unread
 * messages.
 */
#include "shell/UserDefine_SendMsgUnt.h"
#include "core/BaseDataEdtFrm.h"
#include "core/BillNavigation.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/MessageNotices.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/system/Shell.h"
#include "platform/system/SkinImages.h"
#include "platform/system/Workstation.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/UiErrors.h"
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Keys for the window registry: RegisterMessageWindows stores the windows under these texts and
// the buttons look them up by the same constants.
const QString ViewerClass = QStringLiteral("TBaseData_ShowConnectFile_DocuFrm");
const QString ComposeClass = QStringLiteral("TUserDefine_SendMsgEdtFrm");
const QString ReceiverClass = QStringLiteral("TUserDefine_AddReceiverFrm");
const QString DetailClass = QStringLiteral("TUserDefine_MsgDetailFrm");

// The main window's notice of unread messages (where the main window has one) goes.
void clearMainWindowNotice()
{
    // The method is called by name, so this code needs no header of the main window. The index
    // test skips a main window that has no such method, and without a main window nothing happens.
    if (QWidget *main = MainWindow(); main && main->metaObject()->indexOfMethod("resetMessageNotice()") >= 0)
        QMetaObject::invokeMethod(main, "resetMessageNotice", Qt::DirectConnection);
}

// Hands an attachment's copy to the desktop; where no program takes the file, the user is told
// so and where the copy lies.
void openAttachmentCopy(const QString &path)
{
    // An empty path means that there is no copy to open, and nothing is said. The message appears
    // only when a copy exists and the desktop did not take it.
    if (!path.isEmpty() && !sys::shellOpen(path))
        ShowMsg(msg::AttachmentNotOpenedMessage(path));
}

bool connected()
{
    // Asked before loading on show or on a page change, so the windows can also be shown while
    // there is no open connection.
    return CommonConnection() && CommonConnection()->isOpen();
}

// The attachment column (fdbl1) and the bill column (fdbl2) of a message list: a picture where
// the message carries attachments or bill rows, nothing otherwise.
void markColumns(widgets::DataGrid *g)
{
    // The text hook blanks the cell, because the column holds a number that would otherwise be
    // printed under the picture.
    for (const auto &[field, title] : {std::pair{"fdbl1", "附件"}, std::pair{"fdbl2", "单据"}})
        g->addColumn(QLatin1String(field), QString::fromUtf8(title), 36)->setTextHook([](int, const QVariant &) { return QString(); });
    g->setCellDrawHook([g](widgets::DataGrid::CellPaint &cell) {
        // The default drawing comes first, so the picture lies on top of the background and the
        // selection colour.
        cell.drawDefault();
        const QString field = cell.gridColumn ? cell.gridColumn->fieldName().toLower() : QString();
        if (field != QLatin1String("fdbl1") && field != QLatin1String("fdbl2"))
            return;
        const db::DataSet *ds = g->dataSet();
        // Reads the value of the row being painted by its index and leaves the query's current
        // record alone. Only the value 1 brings a picture; null or 0 leaves the cell blank.
        if (!ds || ds->valueAt(cell.row, ds->fieldIndex(field)).toDouble() != 1)
            return;
        const QImage img = sys::SkinImages::picture(field == QLatin1String("fdbl1") ? &sys::SkinImages::AttachmentBitmap
                                                                                    : &sys::SkinImages::BillBitmap);
        // Centres the picture by taking off half its size: for a 16 pixel wide picture in a cell
        // whose centre is at x = 100, drawing starts at x = 92.
        cell.painter->drawImage(QPoint(cell.rect.center().x() - img.width() / 2, cell.rect.center().y() - img.height() / 2), img);
    });
}

// The grid is made without a parent; the layout, splitter or tab widget it is put into becomes its
// owner. The caller adds the columns.
widgets::DataGrid *readOnlyGrid(const QString &name, db::DataSet *ds)
{
    auto *g = new widgets::DataGrid;
    g->setObjectName(name);
    g->setDataSet(ds);
    g->setReadOnly(true);
    g->setRowSelect(true);
    g->setAllowAppend(false);
    g->setAllowInsert(false);
    g->setAllowDelete(false);
    g->setFooterVisible(false);
    return g;
}

// The query belongs to owner and is deleted with it, so the windows need no clean-up code for
// their queries.
db::Query *query(QObject *owner, const QString &name)
{
    auto *q = new db::Query(owner);
    q->setObjectName(name);
    return q;
}

// Closing first allows the same query to be opened again with another message number. Old
// parameters are cleared before the new ones are bound, and an error from open() passes on to the
// caller, usually into widgets::guarded.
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

// Dates read as text on SQLite: shown in the given form on both engines.
void showDate(widgets::GridColumn *c, const QString &format)
{
    c->showDateAs(format);
}

// The data rows of a message: the customer's or material's columns, the remark, the approval's
// bill kind and model, the next contact; then a user's typed bill rows. Each kind shows its own
// (applyDataColumns). The # and 备注 cells carry the arrow; a press on 备注's arrow opens what
// the row names.
void addDataColumns(widgets::DataGrid *g)
{
    // The indent keeps the text clear of the arrow that the draw hook below paints in the cell's
    // left corner. The 备注 column needs the same indent for the same reason.
    g->addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 36)->setTextIndent(widgets::RowArrowRoom());
    g->addColumn(QStringLiteral("fstrSendUserID"), QStringLiteral("编号"), 70);
    g->addColumn(QStringLiteral("fstrSendUser"), QStringLiteral("名称"), 110);
    g->addColumn(QStringLiteral("fstr1"), QStringLiteral("联系人名称"), 80);
    g->addColumn(QStringLiteral("fstrFaxNumber"), QStringLiteral("电话"), 90);
    g->addColumn(QStringLiteral("fstrMingXi"), QStringLiteral("备注"), 200)->setTextIndent(widgets::RowArrowRoom());
    g->addColumn(QStringLiteral("fstr2"), QStringLiteral("单据类型"), 80);
    g->addColumn(QStringLiteral("fstr4"), QStringLiteral("审批模板"), 90);
    showDate(g->addColumn(QStringLiteral("fdatNextLx"), QStringLiteral("重联系时间"), 120), QStringLiteral("yyyy-MM-dd hh:mm"));
    // Only the displayed text passes through DataRowBillNumber; the field in the query keeps its
    // stored value.
    g->addColumn(QStringLiteral("fstrBillNumber"), QStringLiteral("单据号"), 60)
        ->setTextHook([](int, const QVariant &v) { return msg::DataRowBillNumber(v.toString()); });
    showDate(g->addColumn(QStringLiteral("FDatBillDate"), QStringLiteral("日期"), 80), QStringLiteral("yyyy-MM-dd"));
    g->addColumn(QStringLiteral("fstrToName"), QStringLiteral("客户"), 100);
    showDate(g->addColumn(QStringLiteral("fdatQixi"), QStringLiteral("起息日"), 80), QStringLiteral("yyyy-MM-dd"));
    g->setCellDrawHook([](widgets::DataGrid::CellPaint &cell) {
        cell.drawDefault();
        const QString f = cell.gridColumn ? cell.gridColumn->fieldName() : QString();
        if (f == QLatin1String("fintOrder") || f == QLatin1String("fstrMingXi"))
            cell.painter->drawImage(cell.rect.topLeft() + QPoint(1, 1), widgets::RowArrowImage());
    });
}

// Shows the data columns of a message kind (detail: the detail window's choice). The detail
// window keeps its columns for a kind it does not know.
void applyDataColumns(widgets::DataGrid *g, const QString &kind, bool detail)
{
    const QStringList shown = msg::DataRowColumns(kind, detail);
    if (shown.isEmpty())
        return;
    // Sets every column either way, because the same grid shows messages of different kinds in
    // turn: a column hidden for the last message has to come back for the next.
    for (int i = 0; i < g->columnCount(); ++i)
        g->column(i)->setVisible(shown.contains(g->column(i)->fieldName()));
}

// Whether a press at pos (grid coordinates) in column falls on the arrow of the row's 备注 cell.
bool onRemarkArrow(const widgets::DataGrid *g, int column, const QPoint &pos)
{
    const widgets::GridColumn *c = g->column(column);
    // Measured from the left edge of the column: if that edge is at x = 300, a press at 317 still
    // counts as on the arrow and one at 318 does not. A press in another column or outside the
    // columns gives false.
    return c && c->fieldName() == QLatin1String("fstrMingXi") && pos.x() - g->columnLeft(column) <= 17;
}

// The customer card on its first page at the customer, modally (a customer notice's row).
void openCustomerCard(const QString &customerId)
{
    const QString cls = QStringLiteral("TBaseData_CustomerCard_DocuFrm");
    // Leaves quietly when the row names no customer, the card is not registered, or the user may
    // not view that window. Only the check on the customer itself, below, gives a message.
    if (customerId.isEmpty() || !IsWindowRegistered(cls) || !MayViewWindow(cls))
        return;
    // A notice names customers of every salesman: the card of one the user may not see stays shut,
    // as the card refuses it from every other road.
    if (!CustomerVisible(customerId)) {
        ShowMsg(QStringLiteral("您没有查看该客户信息的权限"));
        return;
    }
    auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(EnsureRegisteredWindow(cls));
    db::DataSet *ds = card ? card->dataSet() : nullptr;
    if (!ds)
        return;
    if (!ds->isActive())
        ds->open();
    // A filter left on the card's data could hide the customer from locate, so it is switched off
    // first. If the customer is still not found, the card is not shown at all, rather than on a
    // wrong record.
    ds->setFiltered(false);
    if (!ds->locate(QStringLiteral("fstrCustomerID"), customerId))
        return;
    if (auto *pages = card->findChild<QTabWidget *>(QStringLiteral("PageCtl")))
        pages->setCurrentIndex(0);
    DialogService::current().execModal(card);
}

// Made without a parent; the layout it is added to hands it to the window.
QPushButton *button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}
} // namespace

// ---- attachment viewer ----

TBaseData_ShowConnectFile_DocuFrm::TBaseData_ShowConnectFile_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(ViewerClass);
    setWindowTitle(QStringLiteral("显示连接文件"));
    resize(460, 280);
    FJQry = query(this, QStringLiteral("FJQry"));
    FJGrd = readOnlyGrid(QStringLiteral("FJGrd"), FJQry);
    FJGrd->addColumn(QStringLiteral("fstrExePath"), QStringLiteral("附件"), 400);
    OpenBtn = button(QStringLiteral("OpenBtn"), QStringLiteral("打开"));
    CloseBtn = button(QStringLiteral("CloseBtn"), QStringLiteral("关闭"));
    // Button and double click share openCurrent, so both ask the same question before a file is
    // written or opened.
    connect(OpenBtn, &QPushButton::clicked, this, [this] { widgets::guarded([&] { openCurrent(); }); });
    connect(FJGrd, &widgets::DataGrid::cellDoubleClicked, this, [this] { widgets::guarded([&] { openCurrent(); }); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OpenBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FJGrd, 1);
    layout->addLayout(buttons);
    FormCreate();
}

void TBaseData_ShowConnectFile_DocuFrm::showMessageFiles(const QString &smd)
{
    // The login user goes in as owner beside the message number, so the list is asked for on
    // behalf of this user.
    openQuery(*FJQry, msg::AttachmentListSql(), {{QStringLiteral("smd"), smd}, {QStringLiteral("owner"), LoginUserId}});
}

QString TBaseData_ShowConnectFile_DocuFrm::openCurrent()
{
    // Returns the path of the written copy, or an empty text when there is no current row or the
    // user says no. The question comes before the copy is written, so a refusal leaves no file
    // behind.
    if (!FJQry->isActive() || FJQry->isEmpty())
        return {};
    if (!AskYesNo(msg::OpenAttachmentQuestion(FJQry->value(QStringLiteral("fstrExePath")).toString())))
        return {};
    // The attachment is identified by its own fintOrderID and the user's id, not by the file name
    // shown in the grid, which need not be unique.
    const QString path = msg::WriteAttachmentToTemp(CON(), FJQry->value(QStringLiteral("fintOrderID")).toInt(), LoginUserId);
    openAttachmentCopy(path);
    return path;
}

// ---- receivers ----

TUserDefine_AddReceiverFrm::TUserDefine_AddReceiverFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(ReceiverClass);
    setWindowTitle(QStringLiteral("收信人列表"));
    resize(360, 400);
    UserGrd = new QTableWidget(0, 3, this);
    UserGrd->setObjectName(QStringLiteral("UserGrd"));
    UserGrd->setHorizontalHeaderLabels({QStringLiteral("选择"), QStringLiteral("用户 名称"), QStringLiteral("登录名")});
    UserGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UserGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
    UserGrd->verticalHeader()->hide();
    UserGrd->horizontalHeader()->setStretchLastSection(true);
    OkBtn = button(QStringLiteral("OkBtn"), QStringLiteral("确定"));
    CancelBtn = button(QStringLiteral("CancelBtn"), QStringLiteral("取消"));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Keeps m_tickOrder in the order of ticking: 7, 3, 9 ticked, then 3 taken out and ticked
    // again, gives 7, 9, 3. Colouring a cell raises this signal again; for the name cells the
    // column test ends it, and for the tick cell the id is taken out and put back at the end,
    // which changes nothing.
    connect(UserGrd, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != 0)
            return;
        const int id = item->data(Qt::UserRole).toInt();
        const bool on = item->checkState() == Qt::Checked;
        m_tickOrder.removeAll(id);
        if (on)
            m_tickOrder << id;
        for (int c = 0; c < UserGrd->columnCount(); ++c)
            if (QTableWidgetItem *cell = UserGrd->item(item->row(), c))
                cell->setBackground(on ? QColor(0xFF, 0xFF, 0x80) : QColor());
    });
    // A click on a name toggles the row's tick. Column 0 is left out because its check box already
    // reacts to the click, and a second toggle here would undo it.
    connect(UserGrd, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col != 0)
            if (QTableWidgetItem *tick = UserGrd->item(row, 0))
                tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(UserGrd, 1);
    layout->addLayout(buttons);
    FormCreate();
}

void TUserDefine_AddReceiverFrm::loadUsers()
{
    // Loading starts the choice over: earlier ticks are forgotten together with the rows they
    // belonged to.
    m_tickOrder.clear();
    // Filling the table would otherwise raise itemChanged for every cell and run the tick handler
    // on rows that are only half built.
    QSignalBlocker block(UserGrd);
    UserGrd->setRowCount(0);
    // Never the password column: the picker needs only who the users are.
    for (const msg::UserEntry &u : msg::SendableUsers(CON())) {
        const int row = UserGrd->rowCount();
        UserGrd->insertRow(row);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        // The tick cell carries the user id and, one role further, the e-mail address.
        // selectedReceivers reads both back from here, so neither needs a visible column.
        tick->setData(Qt::UserRole, u.userId);
        tick->setData(Qt::UserRole + 1, u.email);
        UserGrd->setItem(row, 0, tick);
        UserGrd->setItem(row, 1, new QTableWidgetItem(u.userName));
        UserGrd->setItem(row, 2, new QTableWidgetItem(u.loginName));
    }
}

void TUserDefine_AddReceiverFrm::tickUser(int userId, bool on)
{
    // Works through the check state and not on m_tickOrder directly, so the itemChanged handler
    // records the order and colours the row as for a click. An unknown id changes nothing.
    for (int row = 0; row < UserGrd->rowCount(); ++row)
        if (UserGrd->item(row, 0)->data(Qt::UserRole).toInt() == userId)
            UserGrd->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QList<msg::Receiver> TUserDefine_AddReceiverFrm::selectedReceivers() const
{
    // The outer loop runs over the ticks and the inner one looks up the row, so receivers come out
    // in the order they were ticked and not in table order.
    QList<msg::Receiver> out;
    for (int id : m_tickOrder)
        for (int row = 0; row < UserGrd->rowCount(); ++row)
            if (UserGrd->item(row, 0)->data(Qt::UserRole).toInt() == id)
                out << msg::Receiver{id, UserGrd->item(row, 1)->text(), UserGrd->item(row, 0)->data(Qt::UserRole + 1).toString()};
    return out;
}

void TUserDefine_AddReceiverFrm::onFormShow()
{
    // Loads only into an empty table, because loadUsers would drop ticks that were set before the
    // window was shown.
    if (connected() && UserGrd->rowCount() == 0)
        widgets::guarded([&] { loadUsers(); });
}

// ---- compose ----

TUserDefine_SendMsgEdtFrm::TUserDefine_SendMsgEdtFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(ComposeClass);
    setWindowTitle(QStringLiteral("发送消息窗口"));
    resize(620, 520);
    fstrTitle = new QLineEdit;
    fstrTitle->setObjectName(QStringLiteral("fstrTitle"));
    fstrTitle->setMaxLength(100);
    fstrFirstGrade = new QComboBox;
    fstrFirstGrade->setObjectName(QStringLiteral("fstrFirstGrade"));
    fstrFirstGrade->addItems(msg::Priorities());
    DBGridEh1 = new QTableWidget(0, 5);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("到"), QStringLiteral("内部"),
                                          QStringLiteral("电子邮件地址"), QStringLiteral("手机")});
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    for (const auto &[column, width] : {std::pair{0, 30}, {1, 120}, {2, 50}, {3, 220}})
        DBGridEh1->setColumnWidth(column, width);
    // Only the e-mail address is typed; 内部 and 手机 are ticks.
    DBGridEh1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    DBGridEh1->setMaximumHeight(110);
    connect(DBGridEh1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Carries an edit in the table back into the receiver of the same row in m_draft, which is
        // what gets sent. This relies on table rows and receivers having the same order, as
        // refreshLists builds them; a row without a receiver is ignored.
        if (item->row() >= m_draft.receivers.size())
            return;
        msg::Receiver &r = m_draft.receivers[item->row()];
        if (item->column() == 2)
            r.inside = item->checkState() == Qt::Checked;
        else if (item->column() == 4)
            r.sms = item->checkState() == Qt::Checked;
        else if (item->column() == 3)
            r.emailAddress = item->text().trimmed();
    });
    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("添加收件人"));

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    fstrContent = new QPlainTextEdit;
    fstrContent->setObjectName(QStringLiteral("fstrContent"));
    // Tab moves on to the next field instead of putting a tab character into the message.
    fstrContent->setTabChangesFocus(true);
    PageControl1->addTab(fstrContent, QStringLiteral("文本"));
    auto *dataPage = new QWidget;
    DataGrd = new QTableWidget(0, 5);
    DataGrd->setObjectName(QStringLiteral("DataGrd"));
    DataGrd->setHorizontalHeaderLabels({QStringLiteral("单据号"), QStringLiteral("日期"), QStringLiteral("客户"),
                                        QStringLiteral("明细"), QStringLiteral("起息日")});
    DataGrd->horizontalHeader()->setStretchLastSection(true);
    AddRowBtn = button(QStringLiteral("AddRowBtn"), QStringLiteral("增加行"));
    auto *dataLayout = new QVBoxLayout(dataPage);
    dataLayout->addWidget(DataGrd, 1);
    dataLayout->addWidget(AddRowBtn, 0, Qt::AlignLeft);
    PageControl1->addTab(dataPage, QStringLiteral("数据"));
    auto *fjPage = new QWidget;
    FJList = new QListWidget;
    FJList->setObjectName(QStringLiteral("FJList"));
    BrowseBtn = button(QStringLiteral("BrowseBtn"), QStringLiteral("浏览"));
    ShowFJBtn = button(QStringLiteral("ShowFJBtn"), QStringLiteral("显示"));
    DelFJBtn = button(QStringLiteral("DelFJBtn"), QStringLiteral("删除"));
    auto *fjButtons = new QHBoxLayout;
    fjButtons->addWidget(BrowseBtn);
    fjButtons->addWidget(ShowFJBtn);
    fjButtons->addWidget(DelFJBtn);
    fjButtons->addStretch();
    auto *fjLayout = new QVBoxLayout(fjPage);
    fjLayout->addWidget(FJList, 1);
    fjLayout->addLayout(fjButtons);
    PageControl1->addTab(fjPage, QStringLiteral("附件"));

    AddBtn = button(QStringLiteral("AddBtn"), QStringLiteral("发送"));
    SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("取消"));
    SpeedButton7 = button(QStringLiteral("SpeedButton7"), QStringLiteral("确定"));
    SpeedButton7->hide();

    // Held as a callable member so that the file dialog can be replaced. An empty callable or an
    // empty path counts as cancelled.
    chooseFile = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("选择附件")); };
    connect(SpeedButton2, &QPushButton::clicked, this, [this] {
        auto *picker = qobject_cast<TUserDefine_AddReceiverFrm *>(EnsureRegisteredWindow(ReceiverClass));
        if (!picker)
            return;
        // The users are read anew for each opening, which also clears the ticks of the last
        // choice. The chosen ones are then handed to the draft beside the receivers already there.
        if (connected())
            widgets::guarded([&] { picker->loadUsers(); });
        if (DialogService::current().execModal(picker) == QDialog::Accepted)
            addReceivers(picker->selectedReceivers());
    });
    // The new row has no cell items until something is typed, which is why draft() has to cope
    // with missing items.
    connect(AddRowBtn, &QPushButton::clicked, this, [this] { DataGrd->insertRow(DataGrd->rowCount()); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] {
        const QString path = chooseFile ? chooseFile() : QString();
        if (!path.isEmpty())
            attachFile(path);
    });
    connect(ShowFJBtn, &QPushButton::clicked, this, [this] {
        const int row = FJList->currentRow();
        // The list row is used as index into the draft's attachments; refreshLists fills the list
        // in that order. currentRow() is -1 when nothing is selected.
        if (row < 0 || row >= m_draft.attachments.size())
            return;
        if (!AskYesNo(msg::OpenAttachmentQuestion(m_draft.attachments.at(row).fileName)))
            return;
        widgets::guarded([&] { openAttachmentCopy(msg::WriteAttachmentToTemp(m_draft.attachments.at(row))); });
    });
    connect(DelFJBtn, &QPushButton::clicked, this, [this] {
        const int row = FJList->currentRow();
        if (row >= 0 && row < m_draft.attachments.size()) {
            // Removes the file from the draft only, then rebuilds the list so that rows and
            // attachment indexes match again.
            m_draft.attachments.removeAt(row);
            refreshLists();
        }
    });
    connect(AddBtn, &QPushButton::clicked, this, [this] { widgets::guarded([&] { send(); }); });
    connect(SpeedButton3, &QPushButton::clicked, this, &QDialog::close);
    connect(SpeedButton7, &QPushButton::clicked, this, &QDialog::close);

    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("主题"), fstrTitle);
    head->addRow(QStringLiteral("优先级"), fstrFirstGrade);
    auto *receiverBar = new QHBoxLayout;
    receiverBar->addWidget(DBGridEh1, 1);
    receiverBar->addWidget(SpeedButton2, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AddBtn);
    buttons->addWidget(SpeedButton7);
    buttons->addWidget(SpeedButton3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(receiverBar);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    // Has to come after all widgets are built, since it sets fields, buttons, tables and the
    // current page.
    startNewMessage();
    FormCreate();
}

void TUserDefine_SendMsgEdtFrm::startFrom(const msg::MessageDraft &draft)
{
    // Puts the whole window into the state of the given draft. It also undoes what showSentCopy
    // locks (read-only fields, hidden 发送, disabled receiver button), so a window last used for a
    // sent copy can be written in again.
    m_draft = draft;
    fstrTitle->setReadOnly(false);
    fstrContent->setReadOnly(false);
    fstrTitle->setText(draft.title);
    // The box is not editable, so a priority that is not in its list leaves the current selection
    // as it is.
    fstrFirstGrade->setCurrentText(draft.priority);
    fstrContent->setPlainText(draft.content);
    DataGrd->setRowCount(0);
    for (const msg::DataRow &d : draft.dataRows) {
        const int row = DataGrd->rowCount();
        DataGrd->insertRow(row);
        // A date that is not set becomes an empty cell, and draft() turns that back into an unset
        // date.
        const QStringList cells{d.billNumber, d.billDate.toString(QStringLiteral("yyyy-MM-dd")), d.toName, d.detail,
                                d.valueDate.toString(QStringLiteral("yyyy-MM-dd"))};
        for (int c = 0; c < cells.size(); ++c)
            DataGrd->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
    // Must be enabled before refreshLists runs: that method reads this button's state to decide
    // whether the receiver cells can be changed.
    SpeedButton2->setEnabled(true);
    AddBtn->show();
    AddBtn->setEnabled(true);
    SpeedButton7->hide();
    PageControl1->setCurrentIndex(0);
    refreshLists();
}

void TUserDefine_SendMsgEdtFrm::startNewMessage()
{
    startFrom(msg::MessageDraft{});
}

void TUserDefine_SendMsgEdtFrm::showSentCopy(int copyId)
{
    // Only one's own copy: another user's is as missing as a deleted one.
    msg::MessageDraft d;
    if (!msg::CopyAsDraft(CON(), copyId, LoginUserId, d))
        return;
    // startFrom unlocks everything, so the locking has to follow it. In the other order the sent
    // copy would be open for editing.
    startFrom(d);
    fstrTitle->setReadOnly(true);
    fstrContent->setReadOnly(true);
    SpeedButton2->setEnabled(false);
    AddBtn->hide();
    // 确定 takes the place of 发送 and is greyed; the window is left with 取消 or its close box.
    SpeedButton7->show();
    SpeedButton7->setEnabled(false);
    refreshLists(); // the receivers as shown, no longer changeable
}

void TUserDefine_SendMsgEdtFrm::addReceivers(const QList<msg::Receiver> &receivers)
{
    // All receivers go into the draft first and the table is rebuilt once, which also renumbers
    // the # column.
    for (const msg::Receiver &r : receivers)
        m_draft.addReceiver(r);
    refreshLists();
}

QString TUserDefine_SendMsgEdtFrm::attachFile(const QString &path)
{
    // The draft decides whether it takes the file and answers with the reason if not. The reason
    // is shown and also returned, so an empty result means that the file was attached.
    const QString refusal = m_draft.attachFile(path);
    if (!refusal.isEmpty())
        ShowMsg(refusal);
    refreshLists();
    return refusal;
}

void TUserDefine_SendMsgEdtFrm::refreshLists()
{
    {
        // Without the blocker each setItem would raise itemChanged, and its handler writes to
        // m_draft.receivers while the loop below is walking through that list. The braces end the
        // blocking before the attachments are listed.
        const QSignalBlocker block(DBGridEh1);
        DBGridEh1->setRowCount(0);
        const bool open = SpeedButton2->isEnabled(); // a sent copy only shows its receivers
        auto fixed = [](const QString &text) {
            auto *i = new QTableWidgetItem(text);
            i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            return i;
        };
        auto tick = [open](bool on) {
            auto *i = new QTableWidgetItem;
            // In a sent copy the tick is neither enabled nor checkable, so it only shows the
            // stored choice.
            i->setFlags(Qt::ItemIsSelectable | (open ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags));
            i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            return i;
        };
        for (const msg::Receiver &r : m_draft.receivers) {
            const int row = DBGridEh1->rowCount();
            DBGridEh1->insertRow(row);
            DBGridEh1->setItem(row, 0, fixed(QString::number(row + 1)));
            DBGridEh1->setItem(row, 1, fixed(r.userName));
            DBGridEh1->setItem(row, 2, tick(r.inside));
            auto *email = new QTableWidgetItem(r.emailAddress);
            // The address is the one cell that can be typed into, and only while the message is
            // still open.
            email->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (open ? Qt::ItemIsEditable : Qt::NoItemFlags));
            DBGridEh1->setItem(row, 3, email);
            DBGridEh1->setItem(row, 4, tick(r.sms));
        }
    }
    FJList->clear();
    for (const msg::Attachment &a : m_draft.attachments)
        FJList->addItem(a.fileName);
}

msg::MessageDraft TUserDefine_SendMsgEdtFrm::draft() const
{
    // Starts from m_draft because receivers and attachments live only there; everything else is
    // taken from the widgets as they stand now. The member itself is not changed.
    msg::MessageDraft d = m_draft;
    d.title = fstrTitle->text();
    d.priority = fstrFirstGrade->currentText();
    d.content = fstrContent->toPlainText();
    d.dataRows.clear();
    auto cell = [this](int row, int col) {
        const QTableWidgetItem *i = DataGrd->item(row, col);
        // A cell that was never typed in has no item and reads as empty.
        return i ? i->text().trimmed() : QString();
    };
    for (int row = 0; row < DataGrd->rowCount(); ++row) {
        // A date that is not written as yyyy-MM-dd becomes an invalid QDate instead of stopping
        // the collection.
        msg::DataRow r{cell(row, 0), QDate::fromString(cell(row, 1), QStringLiteral("yyyy-MM-dd")), cell(row, 2),
                       cell(row, 3), QDate::fromString(cell(row, 4), QStringLiteral("yyyy-MM-dd"))};
        // A row needs a bill number, a customer or a detail to be kept. One holding only dates, or
        // added and left empty, is dropped without a message.
        if (!r.billNumber.isEmpty() || !r.toName.isEmpty() || !r.detail.isEmpty())
            d.dataRows << r;
    }
    return d;
}

QString TUserDefine_SendMsgEdtFrm::send()
{
    // Validates and sends the same snapshot. Returns the new message number, or an empty text
    // after showing why the draft was refused.
    const msg::MessageDraft d = draft();
    const QString problem = msg::ValidateDraft(d);
    if (!problem.isEmpty()) {
        ShowMsg(problem);
        return {};
    }
    // An error here leaves the method before the form is emptied, so the typed message is still
    // there for another try.
    const QString smd = msg::SendMessage(CON(), d, {LoginUserId.toInt(), LoginUserName}, sys::workstationName());
    startNewMessage(); // ready for the next message
    return smd;
}

// ---- detail ----

TUserDefine_MsgDetailFrm::TUserDefine_MsgDetailFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(DetailClass);
    setWindowTitle(QStringLiteral("消息详细"));
    resize(600, 460);
    auto ro = [](const QString &name) {
        auto *e = new QLineEdit;
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    fstrTitle = ro(QStringLiteral("fstrTitle"));
    fstrFirstGrade = ro(QStringLiteral("fstrFirstGrade"));
    fstrSendName = ro(QStringLiteral("fstrSendName"));
    fdatSend = ro(QStringLiteral("fdatSend"));
    fstrContent = new QPlainTextEdit;
    fstrContent->setObjectName(QStringLiteral("fstrContent"));
    fstrContent->setTabChangesFocus(true);
    DataQry = query(this, QStringLiteral("DataQry"));
    DataGrd = readOnlyGrid(QStringLiteral("DataGrd"), DataQry);
    addDataColumns(DataGrd);
    FJQry = query(this, QStringLiteral("FJQry"));
    FJGrd = readOnlyGrid(QStringLiteral("FJGrd"), FJQry);
    FJGrd->addColumn(QStringLiteral("fstrExePath"), QStringLiteral("附件"), 400);
    ShowFJBtn = button(QStringLiteral("ShowFJBtn"), QStringLiteral("显示"));
    connect(ShowFJBtn, &QPushButton::clicked, this, [this] {
        if (!FJQry->isActive() || FJQry->isEmpty())
            return;
        if (!AskYesNo(msg::OpenAttachmentQuestion(FJQry->value(QStringLiteral("fstrExePath")).toString())))
            return;
        widgets::guarded([&] {
            // Uses the stored attachment's id with the login user's id and writes a copy for the
            // desktop to open.
            openAttachmentCopy(msg::WriteAttachmentToTemp(CON(), FJQry->value(QStringLiteral("fintOrderID")).toInt(), LoginUserId));
        });
    });
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    tabs->addTab(fstrContent, QStringLiteral("文本"));
    tabs->addTab(DataGrd, QStringLiteral("数据"));
    auto *fjPage = new QWidget;
    auto *fjLayout = new QVBoxLayout(fjPage);
    fjLayout->addWidget(FJGrd, 1);
    fjLayout->addWidget(ShowFJBtn, 0, Qt::AlignLeft);
    tabs->addTab(fjPage, QStringLiteral("附件"));
    AddBtn = button(QStringLiteral("AddBtn"), QStringLiteral("确定"));
    CancelBtn = button(QStringLiteral("CancelBtn"), QStringLiteral("取消"));
    // 确定 keeps the shown message's changed text, or stores the new message written here; then
    // the window is ready for a new message.
    connect(AddBtn, &QPushButton::clicked, this, [this] {
        // Stays false when save() fails with an error, so the typed text is emptied only after it
        // was really stored.
        bool saved = false;
        widgets::guarded([&] { saved = save(); });
        if (saved)
            startNewMessage();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    AnswerBtn = button(QStringLiteral("AnswerBtn"), QStringLiteral("审批"));
    AnswerBtn->hide();
    connect(AnswerBtn, &QPushButton::clicked, this, [this] {
        widgets::guarded([&] {
            QWidget *answer = EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm"));
            // Opens only for a message that is shown; a new message has an empty m_smd. The number
            // is set as a property before showing, because the answer window loads by it when it
            // appears.
            if (!answer || m_smd.isEmpty())
                return;
            answer->setProperty("MessageNo", m_smd);
            DialogService::current().execModal(answer);
        });
    });
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("主题"), fstrTitle);
    head->addRow(QStringLiteral("优先级"), fstrFirstGrade);
    head->addRow(QStringLiteral("从"), fstrSendName);
    head->addRow(QStringLiteral("日期"), fdatSend);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AnswerBtn);
    buttons->addStretch();
    buttons->addWidget(AddBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    FormCreate();
}

void TUserDefine_MsgDetailFrm::showCopy(int copyId)
{
    msg::CopyHead head;
    // When the user has no such copy, the window keeps what it showed before.
    if (!msg::ReadCopyHead(CON(), copyId, LoginUserId, head))
        return;
    const QString smd = head.smd;
    m_smd = smd;
    m_new = false;
    fstrTitle->setReadOnly(true);
    // The columns are chosen by the message's kind, with the detail window's own selection.
    applyDataColumns(DataGrd, head.kind, true);
    // Only a request still waiting for this user takes an answer.
    AnswerBtn->setVisible(head.kind == QLatin1String("2") && msg::ApprovalAnswerable(head.state));
    CopyId = copyId;
    // Kept as the measure for later: pending() and saveText() compare the text box with it to see
    // whether the user changed anything.
    m_shownText = head.content;
    fstrTitle->setText(head.title);
    fstrFirstGrade->setText(head.priority);
    fstrContent->setPlainText(m_shownText);
    // The machine name follows the sender in brackets and is left out, brackets included, when
    // none is stored.
    fstrSendName->setText(head.senderName + (head.senderMachine.isEmpty() ? QString() : QStringLiteral(" (") + head.senderMachine + u')'));
    fdatSend->setText(head.sent.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    openQuery(*DataQry, msg::DataRowsSql(), {{QStringLiteral("smd"), smd}});
    openQuery(*FJQry, msg::AttachmentListSql(), {{QStringLiteral("smd"), smd}, {QStringLiteral("owner"), LoginUserId}});
}

void TUserDefine_MsgDetailFrm::startNewMessage()
{
    // m_new and CopyId change together: from here save() sends a message instead of updating a
    // copy, and 0 makes sure that no old copy is taken for the current one.
    m_new = true;
    m_smd.clear();
    CopyId = 0;
    m_shownText.clear();
    AnswerBtn->hide();
    fstrTitle->clear();
    fstrTitle->setReadOnly(false);
    fstrFirstGrade->setText(QStringLiteral("普通级"));
    fstrSendName->setText(sys::workstationName());
    fdatSend->setText(newMessageTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    fstrContent->clear();
    // A new message starts without data rows or attachments.
    DataQry->close();
    FJQry->close();
    fstrTitle->setFocus();
}

QDateTime TUserDefine_MsgDetailFrm::newMessageTime()
{
    // Takes the day from the login date, if there is one, and the hour and minute from the clock
    // with the seconds dropped: at 14:37:52 the time is 14:37:00.
    return QDateTime(LoginDate.isValid() ? LoginDate : QDate::currentDate(),
                     QTime(QTime::currentTime().hour(), QTime::currentTime().minute()));
}

bool TUserDefine_MsgDetailFrm::pending() const
{
    // A new message counts as begun once title or text holds more than blanks. For a shown copy
    // only the text matters, as its title is read-only, and any difference from the text it was
    // loaded with counts.
    if (m_new)
        return !fstrTitle->text().trimmed().isEmpty() || !fstrContent->toPlainText().trimmed().isEmpty();
    return CopyId != 0 && fstrContent->toPlainText() != m_shownText;
}

bool TUserDefine_MsgDetailFrm::save()
{
    // An existing copy only has its text updated. A new message is checked by the same
    // ValidateDraft as in the compose window, and false tells the caller to keep the window and
    // its text.
    if (!m_new)
        return saveText();
    msg::MessageDraft d;
    d.title = fstrTitle->text().trimmed();
    d.content = fstrContent->toPlainText();
    // Written here, the message is the user's own: it lands in his inbox.
    d.addReceiver({LoginUserId.toInt(), LoginUserName});
    const QString problem = msg::ValidateDraft(d);
    if (!problem.isEmpty()) {
        ShowMsg(problem);
        return false;
    }
    // The time is taken again at saving, so it can be later than the one displayed when the
    // message was begun.
    msg::SendMessage(CON(), d, {LoginUserId.toInt(), LoginUserName}, sys::workstationName(), newMessageTime());
    return true;
}

void TUserDefine_MsgDetailFrm::done(int result)
{
    // Every way out (取消, Escape, the window's close box) passes here.
    if (pending()) {
        // Saying yes does not yet close the window: if the message is refused or storing fails,
        // the return skips QDialog::done.
        if (AskYesNo(QStringLiteral("当前数据正在编辑，保存吗？"))) {
            bool saved = false;
            widgets::guarded([&] { saved = save(); });
            if (!saved)
                return; // the window stays, for the user to complete it
        }
        // Not kept: the typed message or text goes.
        if (m_new) {
            // These lines run after a successful save as well. A new message is stored by then,
            // and for a copy m_shownText already equals the saved text. Either way pending() is
            // false afterwards, so the next closing does not ask again.
            fstrTitle->clear();
            fstrContent->clear();
        } else {
            fstrContent->setPlainText(m_shownText);
        }
    }
    QDialog::done(result);
}

bool TUserDefine_MsgDetailFrm::saveText()
{
    const QString text = fstrContent->toPlainText();
    // Nothing to store counts as success, so the caller goes on as after a save.
    if (CopyId == 0 || text == m_shownText)
        return true;
    // A text made only of blanks is refused; an existing copy cannot be emptied this way.
    if (text.trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("内容")));
        return false;
    }
    // Only the user's own copy: the sender's and the other receivers' copies keep their text.
    msg::UpdateOwnCopyText(CON(), CopyId, LoginUserId, text);
    // Moved up only after the update went through. After an error the old text remains the measure
    // and the change still counts as unsaved.
    m_shownText = text;
    return true;
}

// ---- message list ----

TUserDefine_SendMsgFrm::TUserDefine_SendMsgFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TUserDefine_SendMsgFrm"));
    setWindowTitle(QStringLiteral("消息/警报列表"));
    resize(760, 540);
    // Both lists start with the same two columns, subject and time; each adds its own after them.
    auto listColumns = [](widgets::DataGrid *g) {
        g->addColumn(QStringLiteral("fstrCal1"), QStringLiteral("主题"), 260);
        showDate(g->addColumn(QStringLiteral("fdatSend"), QStringLiteral("日期"), 130), QStringLiteral("yyyy-MM-dd hh:mm"));
    };
    MasterQry = query(this, QStringLiteral("MasterQry"));
    TopGrd = readOnlyGrid(QStringLiteral("TopGrd"), MasterQry);
    listColumns(TopGrd);
    TopGrd->addColumn(QStringLiteral("fstrSendName"), QStringLiteral("从"), 90);
    // Where an approval request stands for this user: two requests for one bill (the earlier one
    // withdrawn) read alike but for this.
    TopGrd->addColumn(QStringLiteral("fstrState"), QStringLiteral("状态"), 80);
    markColumns(TopGrd);
    DetailPnl = new QWidget;
    DetailPnl->setObjectName(QStringLiteral("DetailPnl"));
    P2Pnl = new QLabel;
    P2Pnl->setObjectName(QStringLiteral("P2Pnl"));
    P2Pnl->setWordWrap(true);
    DataQry = query(this, QStringLiteral("DataQry"));
    BottomGrd = readOnlyGrid(QStringLiteral("BottomGrd"), DataQry);
    addDataColumns(BottomGrd);
    auto *detailLayout = new QVBoxLayout(DetailPnl);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(P2Pnl);
    detailLayout->addWidget(BottomGrd, 1);
    auto *inbox = new QSplitter(Qt::Vertical);
    inbox->addWidget(TopGrd);
    inbox->addWidget(DetailPnl);

    SentQry = query(this, QStringLiteral("SentQry"));
    top2Grd = readOnlyGrid(QStringLiteral("top2Grd"), SentQry);
    listColumns(top2Grd);
    markColumns(top2Grd);
    RecipQry = query(this, QStringLiteral("RecipQry"));
    bottomGrd2 = readOnlyGrid(QStringLiteral("bottomGrd2"), RecipQry);
    bottomGrd2->addColumn(QStringLiteral("fstr3"), QStringLiteral("到"), 120);
    showDate(bottomGrd2->addColumn(QStringLiteral("fdatSend"), QStringLiteral("日期"), 130), QStringLiteral("yyyy-MM-dd hh:mm"));
    auto *sent = new QSplitter(Qt::Vertical);
    sent->addWidget(top2Grd);
    sent->addWidget(bottomGrd2);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(inbox, QStringLiteral("收件箱"));
    PageControl1->addTab(sent, QStringLiteral("发送的信息"));
    // Connected after the pages are added, because adding the first tab already emits
    // currentChanged and would start a query during construction. Each change of page reads its
    // list anew.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (connected())
            widgets::guarded([&] { page == 0 ? showInbox() : showSent(); });
    });

    SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("转发"));
    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("删除"));
    ReplyBtn = button(QStringLiteral("ReplyBtn"), QStringLiteral("回复"));
    ReplyBtn->setEnabled(false);
    OutOfficeBtn = button(QStringLiteral("OutOfficeBtn"), QStringLiteral("不在办公室"));
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { widgets::guarded([&] { forwardCurrent(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { widgets::guarded([&] { deleteCurrent(); }); });

    connect(TopGrd, &widgets::DataGrid::cellPressed, this, [this](int, int column) {
        widgets::guarded([&] {
            // The row's details are shown for a press in any column. A press on the attachment
            // picture also opens the file list, but only when fdbl1 is 1, the value for which the
            // picture is drawn.
            showInboxDetail();
            if (TopGrd->column(column) && TopGrd->column(column)->fieldName().compare(QLatin1String("fdbl1"), Qt::CaseInsensitive) == 0
                && MasterQry->value(QStringLiteral("fdbl1")).toDouble() == 1)
                openAttachments(MasterQry->value(QStringLiteral("SMD")).toString());
        });
    });
    // The arrow of a data row's 备注 leads to what the row names.
    connect(BottomGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        if (row < 0 || !onRemarkArrow(BottomGrd, column, pos))
            return;
        // dataRowArrowClick reads the current record, so the query is put on the pressed row
        // first.
        DataQry->moveTo(row);
        widgets::guarded([&] { dataRowArrowClick(); });
    });
    connect(TopGrd, &widgets::DataGrid::cellDoubleClicked, this, [this] {
        widgets::guarded([&] {
            if (MasterQry->isEmpty())
                return;
            auto *detail = qobject_cast<TUserDefine_MsgDetailFrm *>(EnsureRegisteredWindow(DetailClass));
            // The id is remembered because showInbox reopens the query and loses the position;
            // locate then puts the list back on the same message.
            const int shown = MasterQry->value(QStringLiteral("fintID")).toInt();
            detail->showCopy(shown);
            DialogService::current().execModal(detail);
            // The detail window may have stored a new message or changed this one's text.
            showInbox();
            MasterQry->locate(QStringLiteral("fintID"), shown);
        });
    });
    connect(top2Grd, &widgets::DataGrid::cellPressed, this, [this](int, int column) {
        widgets::guarded([&] {
            // Same pattern as in the inbox: receivers first, then the attachments if their picture
            // was pressed.
            showRecipients();
            if (top2Grd->column(column) && top2Grd->column(column)->fieldName().compare(QLatin1String("fdbl1"), Qt::CaseInsensitive) == 0
                && SentQry->value(QStringLiteral("fdbl1")).toDouble() == 1)
                openAttachments(SentQry->value(QStringLiteral("SMD")).toString());
        });
    });
    connect(top2Grd, &widgets::DataGrid::cellDoubleClicked, this, [this] {
        widgets::guarded([&] {
            if (SentQry->isEmpty())
                return;
            auto *edit = qobject_cast<TUserDefine_SendMsgEdtFrm *>(EnsureRegisteredWindow(ComposeClass));
            edit->showSentCopy(SentQry->value(QStringLiteral("fintID")).toInt());
            DialogService::current().execModal(edit);
            // Unlocks the compose window again, so that its next use does not begin with the
            // read-only sent copy.
            edit->startNewMessage();
        });
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ReplyBtn);
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(OutOfficeBtn);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(PageControl1, 1);
    FormCreate();
}

db::Query *TUserDefine_SendMsgFrm::currentQuery() const
{
    // Forwarding and deleting act on the page in view: page 0 is the inbox, the other one the sent
    // messages.
    return PageControl1->currentIndex() == 0 ? MasterQry : SentQry;
}

void TUserDefine_SendMsgFrm::showInbox()
{
    // No row is chosen yet after loading, so the details of the earlier selection are hidden. The
    // answer window calls this method by its name after an answer; if it were renamed, that
    // refresh would stop without an error.
    DetailPnl->hide();
    openQuery(*MasterQry, msg::InboxSql(), {{QStringLiteral("owner"), LoginUserId}});
    // The messages are before the user now: the main window's notice of unread ones goes.
    clearMainWindowNotice();
}

void TUserDefine_SendMsgFrm::showSent()
{
    // The receivers belong to a row picked earlier and come back with the next press on a row.
    bottomGrd2->hide();
    openQuery(*SentQry, msg::SentSql(), {{QStringLiteral("owner"), LoginUserId}});
}

void TUserDefine_SendMsgFrm::showInboxDetail()
{
    // Pressing on an empty or closed list changes nothing.
    if (!MasterQry->isActive() || MasterQry->isEmpty())
        return;
    const QString kind = MasterQry->value(QStringLiteral("fstr5")).toString().trimmed();
    // Approval messages show their text above the data rows; the others only the rows.
    const bool text = kind == QLatin1String("2") || kind == QLatin1String("3");
    // Kind 2 shows text and rows, kind 3 only the text, and the others only the rows. Both parts
    // are set each time, since the previous message may have been of another kind.
    P2Pnl->setVisible(text);
    P2Pnl->setText(MasterQry->value(QStringLiteral("fstrContent")).toString());
    BottomGrd->setVisible(kind != QLatin1String("3"));
    applyDataColumns(BottomGrd, kind, false);
    openQuery(*DataQry, msg::DataRowsSql(), {{QStringLiteral("smd"), MasterQry->value(QStringLiteral("SMD"))}});
    DetailPnl->show();
}

void TUserDefine_SendMsgFrm::dataRowArrowClick()
{
    // Needs a current record in both queries: the message decides where to go and the data row
    // names the customer. For a kind not listed below the arrow does nothing.
    if (!MasterQry->isActive() || MasterQry->isEmpty() || !DataQry->isActive() || DataQry->isEmpty())
        return;
    const QString kind = MasterQry->value(QStringLiteral("fstr5")).toString().trimmed();
    if (kind == msg::KindCustomerNotice) {
        openCustomerCard(DataQry->value(QStringLiteral("fstrSendUserID")).toString().trimmed());
    } else if (kind == msg::KindApprovalRequest || kind == msg::KindApprovalResult) {
        QWidget *answer = EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckInfoFrm"));
        if (!answer)
            return;
        // The answer window finds its request by message number, so the property has to be set
        // before it is shown.
        answer->setProperty("MessageNo", MasterQry->value(QStringLiteral("SMD")).toString());
        DialogService::current().execModal(answer);
    } else if (kind == msg::KindStockWarning) {
        // The stock warning list is started through the main window's action of this name and not
        // opened as a window from here.
        ExecuteMainAction(QStringLiteral("Stora_StorageWarning_ListAct"));
    }
}

void TUserDefine_SendMsgFrm::showRecipients()
{
    if (!SentQry->isActive() || SentQry->isEmpty())
        return;
    // Loads the receivers by the message number and not by the id of the sender's copy, as the
    // number is common to the message's copies.
    openQuery(*RecipQry, msg::RecipientsSql(), {{QStringLiteral("smd"), SentQry->value(QStringLiteral("SMD"))}});
    bottomGrd2->show();
}

void TUserDefine_SendMsgFrm::openAttachments(const QString &smd)
{
    auto *viewer = qobject_cast<TBaseData_ShowConnectFile_DocuFrm *>(EnsureRegisteredWindow(ViewerClass));
    // The files are loaded before the viewer appears, as it does not load anything on showing.
    viewer->showMessageFiles(smd);
    DialogService::current().execModal(viewer);
}

void TUserDefine_SendMsgFrm::forwardCurrent()
{
    db::Query *q = currentQuery();
    if (!q->isActive() || q->isEmpty())
        return;
    auto *edit = qobject_cast<TUserDefine_SendMsgEdtFrm *>(EnsureRegisteredWindow(ComposeClass));
    // ForwardDraft builds the new draft from the copy's fintID and the user's id. The compose
    // window then treats it like any other draft, so it can be changed before sending.
    edit->startFrom(msg::ForwardDraft(CON(), q->value(QStringLiteral("fintID")).toInt(), LoginUserId));
    DialogService::current().execModal(edit);
}

void TUserDefine_SendMsgFrm::deleteCurrent()
{
    db::Query *q = currentQuery();
    if (!q->isActive() || q->isEmpty())
        return;
    msg::DeleteOwnCopy(CON(), q->value(QStringLiteral("fintID")).toInt(), LoginUserId);
    // The list is read again, as the query still holds the deleted row. showInbox clears the
    // notice itself; the call below matters when the deletion was on the sent page.
    q == MasterQry ? showInbox() : showSent();
    // The main window's notice starts over.
    clearMainWindowNotice();
}

void TUserDefine_SendMsgFrm::onFormShow()
{
    // If the sent page was open, this already loads the inbox through currentChanged. If the inbox
    // was the current page no signal comes, so the direct call below does the loading.
    PageControl1->setCurrentIndex(0);
    if (connected())
        widgets::guarded([&] { showInbox(); });
}

void RegisterMessageWindows()
{
    // The answer window looks for the list under exactly this text to refresh it. The windows are
    // created without a parent, by the registry's callback.
    RegisterWindow(QStringLiteral("TUserDefine_SendMsgFrm"), WindowKind::Edit, [] { return new TUserDefine_SendMsgFrm; });
    RegisterWindow(ComposeClass, WindowKind::Edit, [] { return new TUserDefine_SendMsgEdtFrm; });
    RegisterWindow(ReceiverClass, WindowKind::Edit, [] { return new TUserDefine_AddReceiverFrm; });
    RegisterWindow(DetailClass, WindowKind::Edit, [] { return new TUserDefine_MsgDetailFrm; });
    RegisterWindow(ViewerClass, WindowKind::Edit, [] { return new TBaseData_ShowConnectFile_DocuFrm; });
}
