// The condition dialogs of the receivables statistics ("应收款统计"), ageing ("帐龄分析统计") and
// receivables by month ("应收帐款明细"), and the registration of every receivables report window.
#include "core/BillOpener.h"
#include "core/PickerBoxKeys.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/ReportInputs.h"
#include "core/WindowRegistry.h"
#include "core/CommonSql.h"
#include "finance/Finan_Settle_Rules.h"
#include "finance/Finan_AR_ListRepUnt.h"
#include "finance/Finan_AR_StatementUnt.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DateBox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace arrep;

namespace {
QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

// The window each grouping opens, by family: 按客户, 按销售人员, 按客户分类, 按客户属性.
const char *targets[3][4] = {
    {"TFinan_AR_ListRepFrm", "TFinan_ARByMarketerStatistics_ListRepFrm", "TFinan_ARByCusStatistics_ListRepFrm",
     "TFinan_ARByCusPropertyStatistics_ListRepFrm"},
    {"TFinan_ARByCustomStatistics_Analysis_ListRepFrm", "TFinan_ARByMarketerStatistics_Analysis_ListRep2Frm",
     "TFinan_ARByCusStatistics_Analysis_ListRep2Frm", "TFinan_ARByCusPropertyStatistics_Analysis_ListRep2Frm"},
    {"TFinan_ARDetailByCid_ListRepFrm", "TFinan_ARDetailBySalesMan_ListRepFrm", "TFinan_ARDetailBySorts_ListRepFrm",
     "TFinan_ARDetailByPropert_ListRepFrm"}};
} // namespace

// One dialog serves three report families. The family picks the object name, the title and whether
// date boxes exist; onFormShow and confirm test StartDtp instead of asking for the family again.
// Signals are connected after the widgets they touch have been created.
TFinan_ARCondition_Frm::TFinan_ARCondition_Frm(Family family, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_family(family)
{
    // These are the names under which RegisterARReportWindows registers the three dialogs, so a
    // change has to be made in both places.
    setObjectName(family == Family::Statistics ? QStringLiteral("TFinan_ARStatistics_ListRepFrm")
                  : family == Family::Ageing   ? QStringLiteral("TFinan_BillAge_AnalysisStatistics_DocuFrm")
                                               : QStringLiteral("TChoice_ARDetailFrm"));
    setWindowTitle(family == Family::Statistics ? QStringLiteral("应收款统计")
                   : family == Family::Ageing   ? QStringLiteral("帐龄分析统计")
                                                : QStringLiteral("应收帐款明细"));
    auto *lay = new QGridLayout(this);
    lay->setContentsMargins(16, 36, 16, 12);
    db4 = radio(this, "db4", QStringLiteral("按客户"));
    db6 = radio(this, "db6", QStringLiteral("按销售人员"));
    db5 = radio(this, "db5", QStringLiteral("按客户分类"));
    db3 = radio(this, "db3", QStringLiteral("按客户属性"));
    // The row counter closes the gap when there are no dates. Statistics has the dates in row 2,
    // the code in 3, the name in 4 and the buttons in 5; the other families have the code in 2,
    // the name in 3 and the buttons in 4.
    int row = 0;
    lay->addWidget(db4, row, 0, 1, 2);
    lay->addWidget(db6, row++, 2, 1, 2);
    lay->addWidget(db5, row, 0, 1, 2);
    lay->addWidget(db3, row++, 2, 1, 2);
    if (family == Family::Statistics) {
        StartDtp = new widgets::DateBox(this);
        StartDtp->setObjectName(QStringLiteral("StartDtp"));
        EndDtp = new widgets::DateBox(this);
        EndDtp->setObjectName(QStringLiteral("EndDtp"));
        for (QDateEdit *e : {StartDtp, EndDtp}) {
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        }
        lay->addWidget(new QLabel(QStringLiteral("日期"), this), row, 0);
        lay->addWidget(new QLabel(QStringLiteral("从"), this), row, 1);
        lay->addWidget(StartDtp, row, 2);
        lay->addWidget(new QLabel(QStringLiteral("到"), this), row, 3);
        lay->addWidget(EndDtp, row++, 4);
    }
    CidLbl = new QLabel(QStringLiteral("客户"), this);
    CidLbl->setObjectName(QStringLiteral("CidLbl"));
    NameLbl = new QLabel(QStringLiteral("名称"), this);
    NameLbl->setObjectName(QStringLiteral("NameLbl"));
    CidEdt = new QLineEdit(this);
    CidEdt->setObjectName(QStringLiteral("CidEdt"));
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("…"));
    // The customer comes from the picker or as its code typed into the code box (the name box
    // takes no typing; Backspace empties it). A typed code stands without a name until it is
    // looked up as the box is left.
    CidEdt->installEventFilter(this);
    DBEditEh1->installEventFilter(this);
    // textEdited fires for typing but not for setText, so filling the box from the picker does not
    // wipe the name. Clearing matters because takeTypedCustomer reads a present name as proof that
    // the code is known; an old name beside a new code would skip the lookup.
    connect(CidEdt, &QLineEdit::textEdited, DBEditEh1, &QLineEdit::clear);
    // Leaving the code box (Tab, Enter, a click elsewhere) looks a typed code up.
    reportinputs::TakeTypedCustomer(CidEdt, DBEditEh1);
    lay->addWidget(CidLbl, row, 0);
    lay->addWidget(CidEdt, row, 2);
    lay->addWidget(SpeedButton2, row++, 3);
    lay->addWidget(NameLbl, row, 0);
    lay->addWidget(DBEditEh1, row++, 2, 1, 3);
    ConfirmBtn = new QPushButton(QStringLiteral("确定"), this);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    cancelBtn = new QPushButton(QStringLiteral("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ConfirmBtn);
    buttons->addWidget(cancelBtn);
    lay->addLayout(buttons, row, 0, 1, 5);
    for (QRadioButton *r : {db4, db6, db5, db3})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A switch of grouping toggles two buttons, one off and one on. Acting on the one
            // turned on runs the update once, for the new choice.
            if (on)
                groupingChanged();
        });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { pickCustomer(); });
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    FormCreate();
}

// Sets the defaults at showing: the current period for Statistics, and grouping by customer. A
// code and name already in the boxes are not cleared here.
void TFinan_ARCondition_Frm::onFormShow()
{
    if (StartDtp) {
        StartDtp->setDate(PeriodStartDate);
        EndDtp->setDate(PeriodEndDate);
    }
    db4->setChecked(true);
    // Called directly because setChecked sends no signal when the button is already checked, and
    // the visibility of the customer boxes must be right in that case too.
    groupingChanged();
    ConfirmBtn->setFocus();
}

// Both customer boxes send their events here, but only key presses in the name box are handled;
// the rest go to the base. The event type is tested before the cast, since only then is the event
// a QKeyEvent. Returning true keeps the key from the box.
bool TFinan_ARCondition_Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBEditEh1 && event->type() == QEvent::KeyPress)
        return PickedBoxKeyPress(DBEditEh1, static_cast<QKeyEvent *>(event));
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

// Makes sure that a typed code belongs to a customer before a report opens. True means confirm may
// go on, which includes an empty code; false means the customer was refused or not found, and the
// dialog stays open.
bool TFinan_ARCondition_Frm::takeTypedCustomer()
{
    if (reportinputs::RefusedHiddenCustomer(CidEdt, DBEditEh1))
        return false;
    const QString code = CidEdt->text().trimmed();
    // A name in the box means the code came from the picker or was already looked up, because
    // typing a code clears the name. The database is then not asked again.
    if (code.isEmpty() || !DBEditEh1->text().trimmed().isEmpty())
        return true;
    const std::optional<QVariantMap> customer = settle::ReadCustomer(CON(), code);
    // An unknown code is removed before the message, so pressing confirm again would run with an
    // empty code and not repeat the failed lookup.
    if (!customer) {
        CidEdt->clear();
        ShowMsg(QStringLiteral("客户不存在,请重新选择客户"));
        return false;
    }
    // Column names come back as the engine spells them.
    for (auto i = customer->cbegin(); i != customer->cend(); ++i)
        if (i.key().compare(QLatin1String("fstrCustomerName"), Qt::CaseInsensitive) == 0)
            DBEditEh1->setText(i.value().toString().trimmed());
    return true;
}

// Shows the customer boxes for the customer grouping only. Hiding them also empties them, because
// confirm hands over the name box's text as ReportGroup whatever the grouping; a name left behind
// would reach a report that groups by something else.
void TFinan_ARCondition_Frm::groupingChanged()
{
    const bool byCustomer = db4->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{CidLbl, NameLbl, CidEdt, DBEditEh1, SpeedButton2})
        w->setVisible(byCustomer);
    if (!byCustomer) {
        CidEdt->clear();
        DBEditEh1->clear();
    }
}

// A picker closed without a choice returns null and leaves both boxes as they were. Code and name
// are set together, so takeTypedCustomer needs no lookup for a picked customer.
void TFinan_ARCondition_Frm::pickCustomer()
{
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return;
    CidEdt->setText(row->value(QStringLiteral("fstrCustomerID")).toString().trimmed());
    DBEditEh1->setText(row->value(QStringLiteral("fstrCustomerName")).toString().trimmed());
}

// Finds the window class in targets by family and grouping. The index follows the table's column
// order, not the buttons' numbers: 按客户分类 is column 2. The Family values must run from 0 in the
// order of the table's rows. With Ageing as 1, that choice gives
// TFinan_ARByCusStatistics_Analysis_ListRep2Frm.
QString TFinan_ARCondition_Frm::TargetClass() const
{
    const int i = db4->isChecked() ? 0 : db6->isChecked() ? 1 : db5->isChecked() ? 2 : 3;
    return QLatin1String(targets[static_cast<int>(m_family)][i]);
}

// Checks the customer first, so no report window is created for a refused code. The inputs are
// handed over before the window is shown, because the report builds its statement from them in its
// own onFormShow.
void TFinan_ARCondition_Frm::confirm()
{
    if (db4->isChecked() && !takeTypedCustomer())
        return;
    QWidget *w = reportinputs::ReportWindow(TargetClass());
    if (!w)
        return;
    // For the customer grouping this is the customer's name; for the others it is empty, since
    // groupingChanged has cleared the box.
    QVariantMap values{{QStringLiteral("ReportGroup"), DBEditEh1->text().trimmed()}};
    if (db4->isChecked())
        values.insert(QStringLiteral("ReportCustomerId"), CidEdt->text().trimmed());
    // Ageing and by-month dialogs have no date boxes, so their reports receive no range and work
    // from the closing date they determine when shown.
    if (StartDtp) {
        values.insert(QStringLiteral("ReportStartDate"), reportinputs::DateText(StartDtp->date()));
        values.insert(QStringLiteral("ReportEndDate"), reportinputs::DateText(EndDtp->date()));
    }
    reportinputs::Hand(w, values, {});
    // The dialog stays open behind the report and serves again when it closes.
    DialogService::current().execModal(w);
}

// Makes the windows available by name. The names in targets and the detail classes of the report
// table are opened through this registration, so a report missing here cannot be reached from the
// dialogs or by drilling down.
void RegisterARReportWindows()
{
    RegisterWindow(QStringLiteral("TFinan_ARStatistics_ListRepFrm"), WindowKind::List,
                   [] { return new TFinan_ARCondition_Frm(Family::Statistics); });
    RegisterWindow(QStringLiteral("TFinan_BillAge_AnalysisStatistics_DocuFrm"), WindowKind::List,
                   [] { return new TFinan_ARCondition_Frm(Family::Ageing); });
    RegisterWindow(QStringLiteral("TChoice_ARDetailFrm"), WindowKind::List,
                   [] { return new TFinan_ARCondition_Frm(Family::ByMonth); });
    for (const ReportConfig &c : ReportConfigs()) {
        // The factory runs long after this loop, so it keeps a pointer to the table row and not a
        // reference to the loop variable. That is sound because ReportConfigs returns a reference
        // to a static list; returning a copy would leave the pointers dangling.
        const ReportConfig *config = &c;
        RegisterWindow(QLatin1String(c.className), WindowKind::Report,
                       [config] { return new TFinan_ARReport_ListRepFrm(*config); });
    }
    RegisterWindow(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"), WindowKind::Report,
                   [] { return new TFinan_NotGatheringDocu_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_CheckCusAccounts_ListRepFrm"), WindowKind::Report,
                   [] { return new TFinan_CheckCusAccounts_ListRepFrm; });
    // An adjustment opens in its card wherever a list drills into one.
    RegisterBillKindOpener(QStringLiteral("调整单"), [](const QString &no) { return OpenAdjustmentCard(no); });
}
