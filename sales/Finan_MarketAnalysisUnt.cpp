/*
 * Asks for the conditions of a sales analysis and opens the matching statistics list. The dialog
 * has two stacked pages, by customer and by item, each with its own controls; the page in front
 * decides which set is read. On confirming, chosenWindow() turns the checked buttons into the name
 * of a statistics window, FindStatWindow() looks up its configuration, and ConfirmClick() creates
 * the list, copies the conditions into it and shows it modally. Tab clicks and the key rules of
 * the boxes both arrive through eventFilter().
 */
#include "sales/Finan_MarketAnalysisUnt.h"
#include "core/PickerBoxKeys.h"
#include "core/FormOpener.h"
#include "core/ReportInputs.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/EditButtonKeys.h"
#include "sales/Market_SaleAnalysis_Rules.h"
#include "sales/Market_SaleStatistics_ListRepUnt.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QRadioButton *radio(QWidget *parent, const char *name, const char *text)
{
    auto *r = new QRadioButton(QString::fromUtf8(text), parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

// A group box of radio buttons, one exclusive group, the first one given selected.
QGroupBox *radioGroup(QWidget *parent, const char *title, std::initializer_list<QRadioButton *> buttons, QRadioButton *selected)
{
    auto *box = new QGroupBox(QString::fromUtf8(title), parent);
    auto *lay = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (QRadioButton *b : buttons) {
        // The button was made with the page as its parent; from here it belongs to the box, as
        // does the button group, so all of them go when the box goes.
        b->setParent(box);
        group->addButton(b);
        lay->addWidget(b);
    }
    // The argument decides which button starts checked, not its place in the row: for the document
    // type the callers pass the third one, "送货单".
    selected->setChecked(true);
    return box;
}

// A period box: the day typed part by part, shown as YYYY.MM.DD, with its calendar.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *d = new widgets::DateBox(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    return d;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}
} // namespace

TFinan_MarketAnalysisFrm::TFinan_MarketAnalysisFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TFinan_MarketAnalysisFrm"));
    setWindowTitle(QStringLiteral("销售分析"));
    // Qt deletes the window once it is closed, so a plain pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);

    FirstTabImg = new QLabel(QStringLiteral("客户"), this);
    FirstTabImg->setObjectName(QStringLiteral("FirstTabImg"));
    SecondTabImg = new QLabel(QStringLiteral("商品信息"), this);
    SecondTabImg->setObjectName(QStringLiteral("SecondTabImg"));
    for (QLabel *tab : {FirstTabImg, SecondTabImg}) {
        tab->setFrameShape(QFrame::Panel);
        tab->setFrameShadow(QFrame::Raised);
        tab->setAlignment(Qt::AlignCenter);
        tab->setMinimumWidth(80);
        tab->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal; the press is caught in eventFilter(), which changes the
        // page.
        tab->installEventFilter(this);
    }
    MidPcl = new QStackedWidget(this);
    MidPcl->setObjectName(QStringLiteral("MidPcl"));

    // The customer page.
    auto *TabSheet1 = new QWidget(MidPcl);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    db1 = radio(TabSheet1, "db1", "销售发票");
    db2 = radio(TabSheet1, "db2", "销售订单");
    db3 = radio(TabSheet1, "db3", "送货单");
    db4 = radio(TabSheet1, "db4", "按客户统计");
    db5 = radio(TabSheet1, "db5", "按分类统计");
    db6 = radio(TabSheet1, "db6", "按销售人员统计");
    StartDtp = dateEdit(TabSheet1, "StartDtp");
    EndDtp = dateEdit(TabSheet1, "EndDtp");
    CidEdt = lineEdit(TabSheet1, "CidEdt");
    DBEditEh1 = lineEdit(TabSheet1, "DBEditEh1");
    SpeedButton2 = new QToolButton(TabSheet1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("…"));
    auto *g1 = new QGridLayout(TabSheet1);
    g1->addWidget(radioGroup(TabSheet1, "单据类型", {db1, db2, db3}, db3), 0, 0, 1, 4);
    g1->addWidget(radioGroup(TabSheet1, "统计方式", {db4, db5, db6}, db4), 1, 0, 1, 4);
    g1->addWidget(new QLabel(QStringLiteral("日期  从"), TabSheet1), 2, 0);
    g1->addWidget(StartDtp, 2, 1);
    g1->addWidget(new QLabel(QStringLiteral("到"), TabSheet1), 2, 2);
    g1->addWidget(EndDtp, 2, 3);
    g1->addWidget(new QLabel(QStringLiteral("客户"), TabSheet1), 3, 0);
    auto *cid = new QHBoxLayout;
    cid->addWidget(CidEdt, 1);
    cid->addWidget(SpeedButton2);
    g1->addLayout(cid, 3, 1);
    g1->addWidget(new QLabel(QStringLiteral("名称"), TabSheet1), 3, 2);
    g1->addWidget(DBEditEh1, 3, 3);
    // Added first, so this is page 0 and the item page becomes 1. setPage(), chosenWindow() and
    // ConfirmClick() rely on that order.
    MidPcl->addWidget(TabSheet1);

    // The item page.
    auto *TabSheet2 = new QWidget(MidPcl);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    RadioButton2 = radio(TabSheet2, "RadioButton2", "销售发票");
    RadioButton3 = radio(TabSheet2, "RadioButton3", "销售订单");
    RadioButton4 = radio(TabSheet2, "RadioButton4", "送货单");
    RadioButton6 = radio(TabSheet2, "RadioButton6", "按分类统计");
    RadioButton5 = radio(TabSheet2, "RadioButton5", "按物料统计");
    CheckBox1 = new QCheckBox(QStringLiteral("按客户统计"), TabSheet2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("按销售人员统计"), TabSheet2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    StartDtp1 = dateEdit(TabSheet2, "StartDtp1");
    EndDtp1 = dateEdit(TabSheet2, "EndDtp1");
    DBEditEh2 = lineEdit(TabSheet2, "DBEditEh2");
    DBEditEh3 = lineEdit(TabSheet2, "DBEditEh3", true);
    // Hidden, but ConfirmClick() still hands the texts of these two boxes to the list as CondId
    // and CondName.
    DBEditEh2->hide();
    DBEditEh3->hide();
    auto *g2 = new QGridLayout(TabSheet2);
    g2->addWidget(radioGroup(TabSheet2, "单据类型", {RadioButton2, RadioButton3, RadioButton4}, RadioButton4), 0, 0, 1, 4);
    g2->addWidget(radioGroup(TabSheet2, "统计方式", {RadioButton6, RadioButton5}, RadioButton6), 1, 0, 1, 4);
    auto *subs = new QHBoxLayout;
    subs->addWidget(CheckBox1);
    subs->addWidget(CheckBox2);
    subs->addStretch(1);
    g2->addLayout(subs, 2, 0, 1, 4);
    g2->addWidget(new QLabel(QStringLiteral("日期  从"), TabSheet2), 3, 0);
    g2->addWidget(StartDtp1, 3, 1);
    g2->addWidget(new QLabel(QStringLiteral("到"), TabSheet2), 3, 2);
    g2->addWidget(EndDtp1, 3, 3);
    g2->addWidget(DBEditEh2, 4, 1);
    g2->addWidget(DBEditEh3, 4, 3);
    MidPcl->addWidget(TabSheet2);

    ConfirmBtn = new QPushButton(QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    // Push buttons in a dialog are auto-default in Qt; left so, Return in one of the boxes could
    // press a button and start the report or close the dialog.
    ConfirmBtn->setAutoDefault(false);
    cancelBtn = new QPushButton(QStringLiteral("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setAutoDefault(false);

    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(FirstTabImg);
    tabs->addWidget(SecondTabImg);
    tabs->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(cancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(tabs);
    lay->addWidget(MidPcl, 1);
    lay->addLayout(buttons);
    resize(440, 300);

    // The names and the item's code come from the pickers only; Backspace may clear them. The
    // customer's code may be typed: looked up as the picker's choice would be.
    for (QLineEdit *e : {DBEditEh1, DBEditEh2, DBEditEh3})
        e->installEventFilter(this);
    reportinputs::TakeTypedCustomer(CidEdt, DBEditEh1);
    // F2 and Alt+Down in the customer's boxes press the picker button beside them.
    widgets::openWithKeys(CidEdt, SpeedButton2);
    widgets::openWithKeys(DBEditEh1, SpeedButton2);
    // One split at most: ticking one box clears the other.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        // clicked comes from the user's click and not from setChecked(), so clearing the other box
        // does not run its handler in turn. Both boxes may be off, which means no split.
        if (on)
            CheckBox2->setChecked(false);
    });
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            CheckBox1->setChecked(false);
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { PickCustomer(); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmClick(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

// Presets both pages to the same period and returns to the customer page with no customer. The
// radio buttons and tick boxes are not touched here and keep their state.
void TFinan_MarketAnalysisFrm::onFormShow()
{
    StartDtp->setDate(LastMonthStartDate);
    EndDtp->setDate(PeriodEndDate);
    setPage(0);
    CidEdt->clear();
    DBEditEh1->clear();
    StartDtp1->setDate(LastMonthStartDate);
    EndDtp1->setDate(PeriodEndDate);
}

int TFinan_MarketAnalysisFrm::page() const { return MidPcl->currentIndex(); }

// Expects 0 or 1. With another number the stack would stay on its page while both tabs were drawn
// as inactive.
void TFinan_MarketAnalysisFrm::setPage(int page)
{
    MidPcl->setCurrentIndex(page);
    // The active tab stands out: bold and underlined; the other plain and greyed.
    const QList<QLabel *> tabs{FirstTabImg, SecondTabImg};
    for (int i = 0; i < tabs.size(); ++i) {
        QFont f = tabs[i]->font();
        f.setBold(i == page);
        f.setUnderline(i == page);
        tabs[i]->setFont(f);
        tabs[i]->setFrameShadow(i == page ? QFrame::Sunken : QFrame::Raised);
        QPalette p = tabs[i]->palette();
        // The colours come from the window's palette, because the label's own WindowText was
        // overwritten by the previous switch.
        p.setColor(QPalette::WindowText, i == page ? palette().color(QPalette::Text) : palette().color(QPalette::Dark));
        tabs[i]->setPalette(p);
    }
}

bool TFinan_MarketAnalysisFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == FirstTabImg || watched == SecondTabImg)) {
        setPage(watched == FirstTabImg ? 0 : 1);
        // The press is used up here and does not reach the label.
        return true;
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // DBEditEh3 is stricter than the other boxes: a key not listed here, Backspace included,
        // is swallowed at once. The listed ones go on to the common check below.
        if (watched == DBEditEh3 && key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return
            && key != Qt::Key_Enter && key != Qt::Key_F1)
            return true;
        // Returning true keeps a refused key from the box.
        if (!PickerBoxPassesKey(static_cast<QKeyEvent *>(event), watched))
            return true;
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TFinan_MarketAnalysisFrm::PickCustomer()
{
    // When no row comes back, both boxes keep the customer they held. Otherwise code and name are
    // replaced together, so they stay a pair.
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return;
    CidEdt->setText(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
    DBEditEh1->setText(row->value(QStringLiteral("fstrCustomerName")).toString().trimmed());
}

// In each group the last button is the fallback and is not tested. With the starting choices the
// customer page (db3, db4) asks for CustomerPageWindow(2, 0), and the item page (RadioButton4,
// RadioButton6) for ItemPageWindow(2, 1, ...) with the split from the tick boxes.
QString TFinan_MarketAnalysisFrm::chosenWindow() const
{
    if (page() == 0) {
        const int kind = db1->isChecked() ? 0 : db2->isChecked() ? 1 : 2;
        const int grouping = db4->isChecked() ? 0 : db5->isChecked() ? 1 : 2;
        return xsfx::CustomerPageWindow(kind, grouping);
    }
    const int kind = RadioButton2->isChecked() ? 0 : RadioButton3->isChecked() ? 1 : 2;
    // The numbers do not follow the screen order: "按物料统计" stands second but is 0, and "按分类统计" is
    // 1.
    const int grouping = RadioButton5->isChecked() ? 0 : 1;
    return xsfx::ItemPageWindow(kind, grouping, xsfx::SubGrouping(CheckBox1->isChecked(), CheckBox2->isChecked()));
}

void TFinan_MarketAnalysisFrm::ConfirmClick()
{
    const xsfx::StatWindow *config = xsfx::FindStatWindow(chosenWindow());
    // Without a configuration, or when the customer check refuses, nothing opens and the dialog
    // stays as it is. The configuration is tested first because it is dereferenced below; the
    // customer check concerns page 0 alone.
    if (!config || (page() == 0 && reportinputs::RefusedHiddenCustomer(CidEdt, DBEditEh1)))
        return;
    // Created without a parent, with its own configuration; the conditions have to be filled in
    // before it is shown.
    auto *w = new TMarket_SaleStatistics_ListRepFrm(*config);
    if (page() == 0) {
        w->CondId = CidEdt->text();
        w->CondName = DBEditEh1->text();
        w->CondStart = StartDtp->date();
        w->CondEnd = EndDtp->date();
    } else {
        w->CondId = DBEditEh2->text();
        w->CondName = DBEditEh3->text();
        // The split is handed over for the item page alone; on the customer page CondSType keeps
        // the value the list was created with.
        w->CondSType = xsfx::SubGrouping(CheckBox1->isChecked(), CheckBox2->isChecked());
        w->CondStart = StartDtp1->date();
        w->CondEnd = EndDtp1->date();
    }
    // A QPointer turns null if the list is deleted, so no dangling pointer is left behind.
    QPointer<QWidget> form(w);
    // The list already exists in form, so the factory has nothing to make and returns null. This
    // method does not close the dialog itself, so the conditions remain for another run.
    ShowFormModal([] { return static_cast<QWidget *>(nullptr); }, form);
}
