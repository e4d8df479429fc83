/*
 * Lets the user put together the requirement text of one process from typed fields and ticked
 * standard items, and edit the stored list those items come from. The caller sets ProcessName and
 * Content before showing the window; loadContent then fills the checklist and builds the fields
 * from the database. OK joins both into Result and sets the Tag property to 1, while cancelling
 * leaves Tag at 0. Saving the list runs loadContent again, so m_priceRow, the checklist and the
 * fields always start afresh from the stored data.
 */
#include "simple/Market_ProcedureContent_ListUnt.h"
#include "simple/Market_ProcedureContent_Rules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/ProcessPanelControls.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// The starting value of a field from one item of the current requirement: the part after the
// first ":" (the whole item without one), less a trailing unit that the field writes itself.
QString startingValue(const QString &item, const QString &unit)
{
    // Example: "Size:30cm" with unit "cm" gives "30". Only the first colon splits, so "a:b:c"
    // gives "b:c". A value that consists of the unit alone is kept, because of the size
    // comparison.
    const int colon = int(item.indexOf(u':'));
    QString value = colon >= 0 ? item.mid(colon + 1) : item;
    if (!unit.isEmpty() && value.size() > unit.size() && value.endsWith(unit))
        value.chop(unit.size());
    return value;
}

} // namespace

TMarket_ProcedureContent_ListFrm::TMarket_ProcedureContent_ListFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Market_ProcedureContent_ListFrm"));
    setWindowTitle(QStringLiteral("工序内容"));
    resize(720, 420);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *middle = new QHBoxLayout;
    outer->addLayout(middle, 1);

    GroupBox1 = named(new QGroupBox(QStringLiteral("选择工序要求"), this), "GroupBox1");
    auto *groupBox = new QVBoxLayout(GroupBox1);
    CheckListBox1 = named(new QListWidget(GroupBox1), "CheckListBox1");
    groupBox->addWidget(CheckListBox1);
    GroupBox1->setFixedWidth(220);
    middle->addWidget(GroupBox1);

    auto *right = new QVBoxLayout;
    middle->addLayout(right, 1);
    // The fields sit where the catalogue places them, on a panel of their own.
    FieldPnl = named(new QFrame(this), "FieldPnl");
    FieldPnl->setFrameShape(QFrame::StyledPanel);
    FieldPnl->setMinimumSize(420, 160);
    right->addWidget(FieldPnl, 1);

    MemoPnl = named(new QFrame(this), "MemoPnl");
    auto *memo = new QGridLayout(MemoPnl);
    memo->setContentsMargins(0, 4, 0, 0);
    MemoLbl = named(new QLabel(QStringLiteral("工序详细要求(以分号隔开)"), MemoPnl), "MemoLbl");
    MemoEdt = named(new QLineEdit(MemoPnl), "MemoEdt");
    MemoEdt->setMaxLength(500);
    MemoEdt->setAttribute(Qt::WA_InputMethodEnabled, true);
    MemoSaveBtn = named(new QPushButton(QStringLiteral("保存"), MemoPnl), "MemoSaveBtn");
    MemoCancelBtn = named(new QPushButton(QStringLiteral("取消"), MemoPnl), "MemoCancelBtn");
    memo->addWidget(MemoLbl, 0, 0, 1, 3);
    memo->addWidget(MemoEdt, 1, 0);
    memo->addWidget(MemoSaveBtn, 1, 1);
    memo->addWidget(MemoCancelBtn, 1, 2);
    right->addWidget(MemoPnl);

    auto *bottom = new QHBoxLayout;
    EditBtn = named(new QPushButton(QStringLiteral("修改"), this), "EditBtn");
    OkBtn = named(new QPushButton(QStringLiteral("确定"), this), "OkBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("取消"), this), "CancelBtn");
    // Dialog buttons are auto-default otherwise, and one with the focus would take the Enter key
    // from OkBtn.
    for (QPushButton *b : {EditBtn, MemoSaveBtn, MemoCancelBtn, CancelBtn})
        b->setAutoDefault(false);
    OkBtn->setDefault(true);
    bottom->addWidget(EditBtn);
    bottom->addStretch();
    bottom->addWidget(OkBtn);
    bottom->addWidget(CancelBtn);
    outer->addLayout(bottom);

    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        setProperty("Tag", 0);
        reject();
    });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(MemoSaveBtn, &QPushButton::clicked, this, [this] { MemoSaveBtnClick(); });
    connect(MemoCancelBtn, &QPushButton::clicked, this, [this] { MemoCancelBtnClick(); });
    setProperty("Tag", 0);
    // Comes last, once the widgets and their connections exist for the code it runs.
    FormCreate();
}

void TMarket_ProcedureContent_ListFrm::onFormShow()
{
    loadContent();
}

// Resets the whole window, so ticks and typed values are lost when it runs again after a save.
void TMarket_ProcedureContent_ListFrm::loadContent()
{
    MemoPnl->hide();
    CheckListBox1->clear();
    // -1 stands for "no price row"; MemoSaveBtnClick chooses between update and insert by it.
    m_priceRow = -1;
    const QString process = ProcessName.trimmed();
    const QVariantMap name{{QStringLiteral("n"), process}};
    db::Connection &con = CON();
    {
        auto r = con.exec(procedurecontent::LongContentsSql(),
                          name);
        if (r.next()) {
            m_priceRow = r.value(0).toLongLong();
            // Items are separated by semicolons; "a;;b; " gives two entries, a and b.
            for (const QString &item : SplitToList(r.value(1).toString(), u';')) {
                if (item.trimmed().isEmpty())
                    continue;
                auto *it = new QListWidgetItem(item.trimmed(), CheckListBox1);
                it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                it->setCheckState(Qt::Unchecked);
            }
        }
    }
    setProperty("Tag", 0);
    Result.clear();
    // Values are matched to fields by position: the first goes to the first field. Values beyond
    // the last field, such as items ticked earlier, are not shown again.
    const QStringList values = Content.trimmed().split(u' ', Qt::SkipEmptyParts);
    // The process itself before any field that happens to carry the same caption.
    const QString code = QueryString(procedurecontent::ProcessIdSql(),
                                     QStringLiteral("fstrgxid"), name);
    // The first two characters of the process code select the fields. The order by position
    // matters, since the values are matched by index below.
    processpanel::BuildProcessPanel(FieldPnl, con, code.left(2), processpanel::ItemOrder::ByPos,
                                    processpanel::NameSource::ItemId);
    const QVector<TYbRunTimeControl *> controls = processpanel::RunTimeControls(FieldPnl);
    // Grows to the rectangle around all fields and captions, so that the panel can be made large
    // enough for them. A right edge at 500 gives a minimum width of 512; a small layout stays at
    // 420 by 160.
    QRect used;
    for (int i = 0; i < controls.size(); ++i) {
        TYbRunTimeControl *c = controls.at(i);
        if (i < values.size())
            c->setText(startingValue(values.at(i), c->rightCaption()));
        used |= c->widget()->geometry();
        if (c->CaptionLabel)
            used |= c->CaptionLabel->geometry();
    }
    FieldPnl->setMinimumSize(qMax(420, used.right() + 12), qMax(160, used.bottom() + 12));
    // Qt leaves a child added to an already visible parent hidden until it is shown, as happens on
    // a reload.
    for (TYbRunTimeControl *c : controls)
        c->widget()->show();
    if (!controls.isEmpty())
        controls.first()->widget()->setFocus();
}

// Ticked items follow the field text, each after a space, the separator at which loadContent
// splits Content.
void TMarket_ProcedureContent_ListFrm::OkBtnClick()
{
    QString text = processpanel::TakeItemText(FieldPnl);
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            text += QLatin1Char(' ') + CheckListBox1->item(i)->text();
    // Result and Tag are set before accept, since the caller reads them once the dialog has
    // closed.
    Result = text;
    setProperty("Tag", 1);
    accept();
}

void TMarket_ProcedureContent_ListFrm::EditBtnClick()
{
    QString memo;
    const QVariantMap name{{QStringLiteral("n"), ProcessName.trimmed()}};
    // An empty checklist may mean a price row with an empty list, which is looked up here so that
    // saving updates it instead of adding another.
    if (CheckListBox1->count() == 0) {
        // Any price row of the process, whatever its list holds.
        auto r = CON().exec(procedurecontent::ContentsSql(),
                            name);
        m_priceRow = r.next() ? r.value(0).toLongLong() : -1;
        memo = m_priceRow >= 0 ? r.value(1).toString() : QString();
    } else {
        // With items listed, m_priceRow is known from loadContent, and the stored text is read
        // again by that id.
        memo = QueryString(procedurecontent::ContentSql(), QStringLiteral("fstrmemo"),
                           {{QStringLiteral("id"), m_priceRow}});
    }
    MemoEdt->setText(memo);
    MemoPnl->show();
    MemoEdt->setFocus();
}

// Relies on EditBtnClick having settled m_priceRow. An emptied text is saved too, which clears the
// list.
void TMarket_ProcedureContent_ListFrm::MemoSaveBtnClick()
{
    const QString memo = MemoEdt->text().trimmed();
    if (m_priceRow >= 0) {
        ExecCommand(procedurecontent::UpdateContentSql(),
                    {{QStringLiteral("m"), memo}, {QStringLiteral("id"), m_priceRow}});
    } else {
        // A process without a price row gets one that holds its name and the list.
        ExecCommand(procedurecontent::InsertContentSql(),
                    {{QStringLiteral("n"), ProcessName.trimmed()}, {QStringLiteral("m"), memo}});
    }
    // Hides the memo panel again and shows the list as stored.
    loadContent();
}

// Drops the edited text without writing it; EditBtnClick reads the stored one anew.
void TMarket_ProcedureContent_ListFrm::MemoCancelBtnClick()
{
    MemoPnl->hide();
}

// Has to run before the window is requested by this name. The factory makes a new window without a
// parent.
void RegisterProcedureContentWindow()
{
    RegisterWindow(QStringLiteral("TMarket_ProcedureContent_ListFrm"), WindowKind::Edit,
                   [] { return new TMarket_ProcedureContent_ListFrm; });
}
