/*
 * Builds the staff card, the staff list and the company dialog, and registers all three by name.
 * Card and list work on the same dataset from staff::ClerkDataSet(), so the row chosen in the list
 * is the row on the card. In the simple edition, department, position and work are text boxes
 * sharing one drop-down grid; otherwise they are combo boxes refilled at each showing. The company
 * dialog has its own query, which it keeps in edit or insert state while open, and m_changed tells
 * whether the user has typed anything not yet written.
 */
#include "masterdata/BaseData_Staff.h"
#include "masterdata/BaseData_StaffRules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QFileDialog>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace staff {

namespace {
// Empty unless SetPhotoFileChooser() has been called; ChoosePhotoFile() then uses the ordinary
// file dialog. It is shared by the whole program, and setting an empty function brings the dialog
// back.
std::function<QString()> g_chooser;
} // namespace

void SetPhotoFileChooser(std::function<QString()> chooser)
{
    g_chooser = std::move(chooser);
}

// An empty result means that nothing was chosen, which is also what the file dialog gives when
// cancelled; UploadPhoto() then leaves the photo alone.
QString ChoosePhotoFile()
{
    if (g_chooser)
        return g_chooser();
    return QFileDialog::getOpenFileName(nullptr, QStringLiteral("上传照片"), QString(),
                                        QStringLiteral("图片 (*.bmp *.jpg *.jpeg *.png *.gif)"));
}

} // namespace staff

namespace {
// Ties a new control to one field of the dataset and returns it with its own type, so that
// creating, binding and storing it fit in one statement.
template<class T>
T *bound(T *w, const char *name, const char *field, db::DataSet *ds)
{
    w->setObjectName(QLatin1String(name));
    w->setDataSet(ds);
    w->setDataField(QLatin1String(field));
    return w;
}

// With canInput false the user can only pick one of the items; with true a text outside the list
// may be typed as well.
widgets::DbComboBox *list(QWidget *parent, const char *name, const char *field, db::DataSet *ds, const QStringList &items,
                          bool canInput)
{
    auto *c = bound(new widgets::DbComboBox(parent), name, field, ds);
    c->setItems(items);
    c->setCanInput(canInput);
    return c;
}
} // namespace

// ---------------------------------------------------------------- staff card

TBaseData_Staff_DocuFrm::TBaseData_Staff_DocuFrm(QWidget *parent) : TVazozodarir_BaseDataEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_Staff_DocuFrm"));
    setWindowTitle(QStringLiteral("职员"));
    db::Query *ds = staff::ClerkDataSet();
    EdtDbs->setDataSet(ds);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *g = new QGridLayout;
    IdEdt = bound(new widgets::DbEdit(this), "IdEdt", "fstrClerkID", ds);
    IdEdt->setMaxLength(30);
    NameEdt = bound(new widgets::DbEdit(this), "NameEdt", "fstrClerkName", ds);
    SexCbx = list(this, "SexCbx", "Fstrobligate1", ds, {QStringLiteral("男"), QStringLiteral("女")}, false);
    MarriageCbx = list(this, "MarriageCbx", "Fstrsfjh", ds, {QStringLiteral("已婚"), QStringLiteral("未婚")}, false);
    SchoolCbx = list(this, "SchoolCbx", "FstrXl", ds,
                     {QStringLiteral("小学以下"), QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("高中"),
                      QStringLiteral("大专"), QStringLiteral("大学以上")},
                     false);
    BirthEdt = bound(new widgets::DbDateEdit(this), "BirthEdt", "FdatCsrq", ds);
    IdCardEdt = bound(new widgets::DbEdit(this), "IdCardEdt", "fstrsfz", ds);
    MobileEdt = bound(new widgets::DbEdit(this), "MobileEdt", "fstrHomePhotoNumber", ds);
    HomeTelEdt = bound(new widgets::DbEdit(this), "HomeTelEdt", "Fstrobligate2", ds);
    TelEdt = bound(new widgets::DbEdit(this), "TelEdt", "fstr2", ds);
    AddressEdt = bound(new widgets::DbEdit(this), "AddressEdt", "fstrAddressName", ds);
    WageEdt = bound(new widgets::DbNumberEdit(this), "WageEdt", "Fdbljbgz", ds);
    // Either branch below fills these three with the controls of its edition, so the layout table
    // can place them without knowing which kind they are. The members of the other edition stay
    // null, and later code tests them for that.
    QWidget *depart, *zw, *gx;
    if (IsSimpleEdition()) {
        // The list number decides both the field the box is bound to and the list its button
        // opens. It is captured by value because the button is clicked long after this constructor
        // has returned.
        auto dropEdit = [&](const char *name, int list, bool canInput) {
            auto *e = bound(new widgets::DbEdit(this), name, staff::SimpleCodeList(list).field, ds);
            e->addEditButton(widgets::EditButton{});
            e->setCanInput(canInput);
            connect(e, &widgets::DbEditBase::editButtonClicked, this, [this, list] { showDropDown(list); });
            return e;
        };
        depart = DepartEdt = dropEdit("DepartEdt", staff::DepartList, true);
        zw = ZwEdt = dropEdit("ZwEdt", staff::PositionList, true);
        gx = GxEdt = dropEdit("GxEdt", staff::WorkList, false);
    } else {
        depart = DepartCbx = list(this, "DepartCbx", "fstrDepart", ds, {}, true);
        zw = ZwCbx = list(this, "ZwCbx", "FstrZw", ds, {}, true);
        gx = GxCbx = list(this, "GxCbx", "fstrGX", ds, {}, false);
    }
    const struct { const char *caption; QWidget *w; } rows[] = {
        {"工    号*", IdEdt},      {"姓    名*", NameEdt},    {"性    别", SexCbx},      {"婚    姻", MarriageCbx},
        {"学    历", SchoolCbx},   {"员工生日", BirthEdt},     {"身 份 证", IdCardEdt},   {"手    机", MobileEdt},
        {"宅    电", HomeTelEdt},  {"电    话", TelEdt},       {"家庭地址", AddressEdt},  {"基本工资", WageEdt},
        {"部    门*", depart},     {"职    位", zw},           {"工作分配", gx},
    };
    int i = 0;
    for (const auto &r : rows) {
        auto *lab = new QLabel(QString::fromUtf8(r.caption), this);
        g->addWidget(lab, i / 2, (i % 2) * 2);
        g->addWidget(r.w, i / 2, (i % 2) * 2 + 1);
        // The caption of the work assignment is kept in GxLab and carries a hint: filling this box
        // calls for a login created by hand, whose user name must equal the staff name.
        if (r.w == gx) {
            GxLab = lab;
            GxLab->setObjectName(QStringLiteral("GxLab"));
            GxLab->setToolTip(QStringLiteral("如果此处填写，请手动创建一个用于该职员登陆的登陆名，用户名必须为此员工姓名\n。"));
        }
        ++i;
    }
    top->addLayout(g, 1);
    auto *photo = new QVBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(120, 150);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    PhotoBtn = new QPushButton(QStringLiteral("上传照片>>"), this);
    PhotoBtn->setObjectName(QStringLiteral("PhotoBtn"));
    PhotoBtn->setAutoDefault(false);
    photo->addWidget(Image1);
    photo->addWidget(PhotoBtn);
    photo->addStretch();
    top->addLayout(photo);
    outer->addLayout(top);
    KeyEdit = IdEdt;
    Checkbtn->hide(); // staff rows are not audited
    connect(PhotoBtn, &QPushButton::clicked, this, [this] { UploadPhoto(); });
    // One grid serves all three boxes and exists in the simple edition only. It is a child of the
    // card, not a window of its own, so its position is given in card coordinates.
    if (IsSimpleEdition()) {
        sListGrd = new widgets::DataGrid(this);
        sListGrd->setObjectName(QStringLiteral("sListGrd"));
        PrepareDropDownGrid(sListGrd);
        sListGrd->hide();
        // A click is taken after the press has been handled by the grid, which moves the row.
        connect(sListGrd, &widgets::DataGrid::cellPressed, this,
                [this] { QTimer::singleShot(0, this, [this] { acceptDropDown(); }); });
        connect(sListGrd, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                acceptDropDown();
            else if (e->key() == Qt::Key_Escape)
                sListGrd->hide();
        });
    }
    // The photo label is not bound to a field as the other controls are, so it is repainted when
    // the row changes, when the rows are reloaded and when the state changes, for example after a
    // cancelled edit.
    connect(ds, &db::DataSet::currentChanged, this, [this] { showPhoto(); });
    connect(ds, &db::DataSet::rowsReset, this, [this] { showPhoto(); });
    connect(ds, &db::DataSet::stateChanged, this, [this] { showPhoto(); });
    FormCreate();
}

// Order matters here: the dataset is opened and the combo lists are filled first, then the
// requested staff member is located, and only then do the boxes reload, so that they show the
// right row against the new lists. Without a connection nothing is touched.
void TBaseData_Staff_DocuFrm::onFormShow()
{
    db::Connection *con = CommonConnection();
    if (!con)
        return;
    db::DataSet *ds = dataSet();
    if (!ds->isActive())
        ds->open();
    if (sListGrd)
        sListGrd->hide();
    // The three combo boxes are created together, so testing one of them covers all.
    if (DepartCbx) {
        DepartCbx->setItems(staff::Departments(*con));
        ZwCbx->setItems(staff::Positions(*con));
        GxCbx->setItems(staff::WorkAssignments(*con));
    }
    // Opened from a receipt or payment on one staff member.
    const QString wanted = property("ClerkId").toString().trimmed();
    if (!wanted.isEmpty()) {
        // The request is used once: left in place, it would pull the card back to the same person
        // at every later showing.
        setProperty("ClerkId", QVariant());
        // A record being edited is not left for the request. Otherwise the filter is switched off
        // first, since it could hide the wanted row from locate().
        if (!ds->isEditing()) {
            ds->setFiltered(false);
            ds->locate(QStringLiteral("fstrClerkID"), wanted);
        }
    }
    for (widgets::DbEditBase *e : {DepartEdt, ZwEdt, GxEdt})
        if (e)
            e->reload();
    if (DepartCbx) {
        DepartCbx->reload();
        ZwCbx->reload();
        GxCbx->reload();
    }
    showPhoto();
}

// Opens the grid under the box that belongs to the list; any number other than the department or
// position list means the work assignment. The text in the box is handed over with the list's SQL.
void TBaseData_Staff_DocuFrm::showDropDown(int list)
{
    db::DataSet *ds = dataSet();
    widgets::DbEdit *box = list == staff::DepartList ? DepartEdt : list == staff::PositionList ? ZwEdt : GxEdt;
    if (!sListGrd || !box || !ds || !ds->isActive() || !CommonConnection())
        return;
    sListGrd->hide();
    // Errors from filling the list are reported here, so no exception travels out through the
    // click signal that called this.
    try {
        // The columns and dataset of the list shown before are removed first, because the next
        // list uses the same grid.
        sListGrd->clearColumns();
        sListGrd->setDataSet(nullptr);
        ShowDropDownGrid(list, sListGrd, QLatin1String(staff::SimpleCodeList(list).sql), box->text(),
                         box->mapTo(this, QPoint(0, 0)), box->width(), true);
        // The focus moves only to a list that really came up; otherwise it stays where it was.
        if (sListGrd->isVisible())
            sListGrd->setFocus();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Takes the current row of the drop-down into its box. After a mouse click this runs from a zero
// timer, so the list may have been hidden or emptied since the press; such a call only hides the
// grid.
void TBaseData_Staff_DocuFrm::acceptDropDown()
{
    const int list = DropDownTag(sListGrd);
    db::DataSet *rows = sListGrd->dataSet();
    if (list < 0 || !sListGrd->isVisible() || !rows || !rows->isActive() || rows->isEmpty()) {
        sListGrd->hide();
        return;
    }
    const staff::CodeList &l = staff::SimpleCodeList(list);
    const QString name = rows->field(0)->asString();
    // The marker row stands for a new entry and is not a name, so it must never be written into
    // the box.
    if (name == NewRowMarker) {
        // The new name is added in its code table; the list shows it at once and stays open.
        RefreshDropDownGrid(sListGrd, [&l] {
            ShowInfoSetForm(QLatin1String(l.table), QString::fromUtf8(l.title), QStringLiteral("名称"),
                            QLatin1String(l.nameField), QString(), QString(), QLatin1String(l.idField), 0);
        });
        sListGrd->show();
        sListGrd->setFocus();
        return;
    }
    // The name goes into its box before the list closes: closing gives the focus back to where
    // the clerk typed, and a box taking the focus first would keep its old text.
    widgets::DbEdit *box = list == staff::DepartList ? DepartEdt : list == staff::PositionList ? ZwEdt : GxEdt;
    // If the field does not accept the name, the list still closes but the focus is not moved to
    // the box.
    const bool written = box->link()->write(name);
    sListGrd->hide();
    if (written)
        box->setFocus();
}

// With no open dataset, no row, or bytes that are not a readable picture, the pixmap stays null
// and the label is cleared, so the photo of the previous person does not remain. Scaling keeps the
// proportions and affects the display only: in the 120 by 150 label a 600 by 600 picture is shown
// at 120 by 120.
void TBaseData_Staff_DocuFrm::showPhoto()
{
    db::DataSet *ds = dataSet();
    QPixmap p;
    if (ds && ds->isActive() && !ds->isEmpty())
        p.loadFromData(ds->value(QStringLiteral("Img")).toByteArray());
    Image1->setPixmap(p.isNull() ? QPixmap() : p.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Works only while the record is being edited, and puts the bytes into the Img field of that
// record; they are stored when the record is posted and not before.
void TBaseData_Staff_DocuFrm::UploadPhoto()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isEditing())
        return;
    const QString path = staff::ChoosePhotoFile();
    if (path.isEmpty())
        return;
    QString why;
    const QByteArray bytes = staff::ReadPhoto(path, &why);
    // An empty result means the file was not taken, and the reason has been put into why.
    if (bytes.isEmpty()) {
        ShowMsg(why);
        return;
    }
    ds->setValue(QStringLiteral("Img"), bytes);
    // The record was already in edit state, so the photo is repainted here without waiting for a
    // row or state signal.
    showPhoto();
}

// ---------------------------------------------------------------- staff list

TBaseData_Staff_ListRepFrm::TBaseData_Staff_ListRepFrm(QWidget *parent) : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_Staff_ListRepFrm"));
    setWindowTitle(QStringLiteral("职员信息"));
    titleLab->setText(QStringLiteral("职员信息管理"));
    DataSource1->setDataSet(staff::ClerkDataSet());
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    const struct { const char *field, *title; int width; } cols[] = {
        {"fstrClerkID", "工号", 60},        {"fstrClerkName", "员工姓名", 80}, {"fstrDepart", "部门", 80},
        {"FstrZw", "职位", 70},             {"fstrHomePhotoNumber", "手机", 100}, {"fstr2", "电话", 100},
        {"Fstrsfjh", "婚姻", 50},           {"fstrsfz", "身份证", 140},       {"fstrAddressName", "家庭地址", 140},
        {"Fdbljbgz", "基本工资", 80},       {"fstrGX", "工作分配", 100},
    };
    for (const auto &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // The new row is typed on the card: the list's grid must not drop it when the card takes the focus.
    DBGridEh1->setCancelOnExit(false);
    BaseTable = QStringLiteral("clerkinfo");
    // The card is a child of the list window and is destroyed with it. It binds to the same staff
    // dataset as the grid.
    EditForm = new TBaseData_Staff_DocuFrm(this);
    FormCreate();
}

// ---------------------------------------------------------------- company

TBaseData_CorpInfoFrm::TBaseData_CorpInfoFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_CorpInfoFrm"));
    setWindowTitle(QStringLiteral("公司基本信息"));
    setMinimumWidth(440);
    CorpQry = new db::Query(this);
    CorpQry->setObjectName(QStringLiteral("CorpQry"));
    CorpQry->setUpdateTable(QStringLiteral("Base_CompanyInfo"));
    CorpQry->setKeyFields({QStringLiteral("fstrBCD")});
    // These four flags have no control in the dialog, so a new company row gets them as 0 here.
    CorpQry->on(db::DataSet::Event::NewRecord, [](db::DataSet &d) {
        for (const char *f : {"fbitIDiFu", "fbitIFenSubject", "fbitIForeverStock", "fbitIStockDispose"})
            d.setValue(QLatin1String(f), 0);
    });
    // Runs for each write of the company row, whichever button started it. A message from the
    // check is shown, and db::Abort then stops the write before a code is drawn.
    CorpQry->on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        const QString m = corpinfo::CheckMessage(d);
        if (!m.isEmpty()) {
            ShowMsg(m);
            throw db::Abort{};
        }
        // The code is drawn as the row is written; the key keeps two rows from sharing it.
        if (d.state() == db::DataSet::State::Insert)
            d.setValue(QStringLiteral("fstrBCD"), corpinfo::NextCode(*d.connection()));
    });
    auto *outer = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    // Each entry also holds the address of the member that receives its control, so one loop
    // creates, binds and stores all the boxes.
    const struct { const char *caption, *name, *field; widgets::DbEdit **edit; } rows[] = {
        {"公司名称", "NameEdt", "fstrGCompanyName", &NameEdt},       {"公司地址", "AddressEdt", "fstrGCompanyAddress", &AddressEdt},
        {"报表打印标题", "PrintHandEdt", "fstrGPrintHand", &PrintHandEdt}, {"电话1", "Tel1Edt", "fstrGTel1", &Tel1Edt},
        {"电话2", "Tel2Edt", "fstrGTel2", &Tel2Edt},                   {"传真", "FaxEdt", "fstrGFax", &FaxEdt},
        {"电子邮件", "EmailEdt", "fstrGEmail", &EmailEdt},             {"开票地址", "InvoiceAddressEdt", "fstr1", &InvoiceAddressEdt},
    };
    int i = 0;
    for (const auto &r : rows) {
        *r.edit = bound(new widgets::DbEdit(this), r.name, r.field, CorpQry);
        g->addWidget(new QLabel(QString::fromUtf8(r.caption), this), i, 0);
        g->addWidget(*r.edit, i, 1);
        // textEdited is sent for typing only and not when the query fills a box, so loading the
        // row does not count as a change.
        connect(*r.edit, &QLineEdit::textEdited, this, [this] {
            m_changed = true;
            followState();
        });
        ++i;
    }
    outer->addLayout(g);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    UpdateBtn = new QPushButton(QStringLiteral("更新"), this);
    UpdateBtn->setObjectName(QStringLiteral("UpdateBtn"));
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton *b : {UpdateBtn, OkBtn, CancelBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(UpdateBtn, &QPushButton::clicked, this, [this] {
        if (post())
            followState();
    });
    connect(OkBtn, &QPushButton::clicked, this, [this] { okClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        CorpQry->cancel();
        reject();
    });
    connect(CorpQry, &db::DataSet::stateChanged, this, [this] { followState(); });
    FormCreate();
}

// Reads the row afresh at each showing. An empty table starts a new row, so the first company
// record is entered in the same dialog as later changes.
void TBaseData_CorpInfoFrm::onFormShow()
{
    if (!CommonConnection())
        return;
    CorpQry->close();
    CorpQry->setConnection(CommonConnection());
    CorpQry->setSql(corpinfo::ListSql());
    CorpQry->open();
    if (CorpQry->isEmpty())
        CorpQry->append();
    else
        CorpQry->edit();
    // Cleared after the query has entered its state, and the buttons are then set again, because
    // the state signal may have run followState() with the old flag.
    m_changed = false;
    followState();
    NameEdt->setFocus();
}

// Decides which button Enter presses. On a stored row without changes 更新 is disabled and 确定 is the
// default; the first typed character turns this round. A new row is never pending in this sense,
// so it is saved through 确定.
void TBaseData_CorpInfoFrm::followState()
{
    // 更新 is offered while a stored row has unsaved changes; 确定 stays reachable and asks.
    const bool pending = CorpQry->state() == db::DataSet::State::Edit && m_changed;
    UpdateBtn->setEnabled(pending);
    UpdateBtn->setDefault(pending);
    OkBtn->setDefault(!pending);
}

// Writes the row and returns to edit state, so the dialog can go on being used. On false the row
// has not been written and the caller must keep the dialog open.
bool TBaseData_CorpInfoFrm::post()
{
    // Taken before posting, since a successful post ends the insert state that marks a new row.
    const bool changed = m_changed || CorpQry->state() == db::DataSet::State::Insert;
    try {
        if (!CorpQry->post())
            return false;
    } catch (const db::DbError &e) {
        ShowMsg(db::RefusalText(e.message()));
        return false;
    }
    // The company's name and numbers head every printed bill: the change is logged once written.
    if (changed)
        WriteOperationLog(QStringLiteral("修改公司信息"));
    // Cleared before edit(), so that the state change it causes already finds no pending changes.
    m_changed = false;
    CorpQry->edit();
    return true;
}

// A new row is saved without asking, and a changed one after a question. Answering yes with a
// failed save keeps the dialog open; answering no goes on to cancel(), which drops the edits.
void TBaseData_CorpInfoFrm::okClick()
{
    if (CorpQry->state() == db::DataSet::State::Insert) {
        if (!post())
            return;
    } else if (CorpQry->state() == db::DataSet::State::Edit && m_changed) {
        // Edits not yet saved with 更新 are not dropped without a word.
        if (AskYesNo(QStringLiteral("当前数据正在编辑，保存吗？")) && !post())
            return;
    }
    // post() leaves the query in edit state again, so this ends that state even after a successful
    // save; what was written stays.
    CorpQry->cancel();
    accept();
}

// Must run before any of the three windows is opened by name. Only functions that create the
// windows are handed over here; no window is built yet.
void RegisterStaffWindows()
{
    RegisterWindow(QStringLiteral("TBaseData_Staff_ListRepFrm"), WindowKind::List, [] { return new TBaseData_Staff_ListRepFrm; });
    RegisterWindow(QStringLiteral("TBaseData_Staff_DocuFrm"), WindowKind::Edit, [] { return new TBaseData_Staff_DocuFrm; });
    RegisterWindow(QStringLiteral("TBaseData_CorpInfoFrm"), WindowKind::Edit, [] {
        auto *w = new TBaseData_CorpInfoFrm;
        // Closed, the dialog is made anew the next time.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
}
