/*
 * Lets the user define a payment condition, either a number of days after an event or a monthly
 * settlement on a fixed day, and stores it as a new row. The two modes exclude each other through
 * the click handlers, and edits to their numbers rebuild the condition's name. Each show resets
 * the inputs and previews a code; confirming checks the input, draws the code again, inserts the
 * row and closes the dialog as accepted.
 */
#include "masterdata/BaseData_PayConditionFrm.h"
#include "masterdata/BaseData_PayCondition_Rules.h"
#include "core/DocumentFields.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/SourceBasis.h"
#include "platform/data/Connection.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
using docfields::named;

} // namespace

TBaseData_PayConditionFrm::TBaseData_PayConditionFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_PayConditionFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    Label1 = named(new QLabel(this), "Label1");
    CodeEdt = named(new QLineEdit(this), "CodeEdt");
    CodeEdt->setReadOnly(true);
    TjEdt = named(new QLineEdit(this), "TjEdt");
    AfterRb = named(new QRadioButton(this), "AfterRb");
    // With auto-exclusion off, a click on the checked button unchecks it, which the handler's else
    // branch relies on. Exclusion against the monthly box is done by hand in the two click
    // handlers.
    AfterRb->setAutoExclusive(false);
    DaysEdt = named(new QLineEdit(this), "DaysEdt");
    Label4 = named(new QLabel(this), "Label4");
    MonthChk = named(new QCheckBox(QStringLiteral("月结"), this), "MonthChk");
    MonthsEdt = named(new QLineEdit(this), "MonthsEdt");
    DayEdt = named(new QLineEdit(this), "DayEdt");
    PointsEdt = named(new QLineEdit(QStringLiteral("0"), this), "PointsEdt");
    for (QLineEdit *e : {DaysEdt, MonthsEdt})
        e->setValidator(new QIntValidator(0, 9999, e));
    // The validator lets 0 through and an empty box can remain, so OkClick tests the day again.
    DayEdt->setValidator(new QIntValidator(0, 31, DayEdt));
    PointsEdt->setValidator(new QDoubleValidator(0, 100, 4, PointsEdt));
    g->addWidget(Label1, 0, 0);
    g->addWidget(CodeEdt, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("条件名称"), this), 1, 0);
    g->addWidget(TjEdt, 1, 1, 1, 3);
    g->addWidget(AfterRb, 2, 0);
    g->addWidget(DaysEdt, 2, 1);
    g->addWidget(Label4, 2, 2);
    g->addWidget(MonthChk, 3, 0);
    g->addWidget(MonthsEdt, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("个月,付款日期"), this), 3, 2);
    g->addWidget(DayEdt, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("号/月"), this), 3, 4);
    g->addWidget(new QLabel(QStringLiteral("积分(%)"), this), 4, 0);
    g->addWidget(PointsEdt, 4, 1);
    outer->addLayout(g);
    auto *buttons = new QHBoxLayout;
    OkBtn = named(new QPushButton(QStringLiteral("确定"), this), "OkBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("取消"), this), "CancelBtn");
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    // The handler listens to clicked, not toggled: setChecked calls from the other handler or from
    // onFormShow do not run it, so switching modes does not trigger the branch that clears the
    // name.
    connect(AfterRb, &QRadioButton::clicked, this, [this](bool on) {
        if (on) {
            MonthChk->setChecked(false);
            MonthsEdt->clear();
            DayEdt->clear();
            TjEdt->setText(AfterRb->text());
        } else {
            TjEdt->clear();
        }
    });
    // textEdited fires for typing only, so the clear calls in the handlers and in onFormShow do
    // not recompose the name.
    connect(DaysEdt, &QLineEdit::textEdited, this, [this] { ComposeName(); });
    connect(MonthChk, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            AfterRb->setChecked(false);
            DaysEdt->clear();
            TjEdt->setText(QStringLiteral("月结"));
        } else {
            MonthsEdt->clear();
            DayEdt->clear();
        }
    });
    connect(MonthsEdt, &QLineEdit::textEdited, this, [this] { ComposeName(); });
    connect(DayEdt, &QLineEdit::textEdited, this, [this] { ComposeName(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Has to follow the creation of Label1 and Label4, since it writes their texts.
    setCaption(m_caption);
    FormCreate();
}

// An empty caption falls back to "付款". The caption is also the ending of day-based names; a name
// already composed keeps its old ending until a number is edited.
void TBaseData_PayConditionFrm::setCaption(const QString &caption)
{
    m_caption = caption.isEmpty() ? QStringLiteral("付款") : caption;
    setWindowTitle(m_caption);
    Label1->setText(m_caption + QStringLiteral("条件代码"));
    Label4->setText(QStringLiteral("天") + m_caption);
}

// With "开票后" checked, 30 days and caption "付款" the name becomes "开票后30天付款"; monthly with 2 and 15
// gives "月结2个月,付款日期15号/月". Composing replaces a name typed by hand. When neither mode applies, or
// the days are empty, the name stays as it is.
void TBaseData_PayConditionFrm::ComposeName()
{
    if (AfterRb->isChecked() && !DaysEdt->text().trimmed().isEmpty())
        TjEdt->setText(AfterRb->text() + DaysEdt->text().trimmed() + QStringLiteral("天") + m_caption);
    else if (MonthChk->isChecked())
        TjEdt->setText(QStringLiteral("月结") + MonthsEdt->text().trimmed() + QStringLiteral("个月,付款日期")
                       + DayEdt->text().trimmed() + QStringLiteral("号/月"));
}

// Takes the highest all-digit code plus one, padded to four places: "0007", "0012" and "A5" give
// "0013", and an empty table gives "0001". Four is a minimum width, so after 9999 the result is
// "10000", which OkClick refuses. A connection must exist.
QString TBaseData_PayConditionFrm::NextCode()
{
    qlonglong top = 0;
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    auto r = CommonConnection()->exec(paycondition::CodesSql());
    while (r.next()) {
        const QString code = r.value(0).toString().trimmed();
        if (digits.match(code).hasMatch())
            top = std::max(top, code.toLongLong());
    }
    return QStringLiteral("%1").arg(top + 1, 4, 10, QLatin1Char('0'));
}

bool TBaseData_PayConditionFrm::OkClick()
{
    if (PointsEdt->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("积分不为空"));
        PointsEdt->setFocus();
        return false;
    }
    const bool monthly = MonthChk->isChecked();
    if (monthly) {
        const QString day = DayEdt->text().trimmed();
        // toInt also returns 0 for text that is no number, so the zero test covers that case too.
        if (day.isEmpty() || day.toInt() == 0 || day.toInt() > 31) {
            ShowMsg(QStringLiteral("付款日期不为空"));
            DayEdt->setFocus();
            return false;
        }
        // Only emptiness is refused; 0 months is accepted.
        if (MonthsEdt->text().trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("月数不为空"));
            MonthsEdt->setFocus();
            return false;
        }
    }
    const QString name = TjEdt->text().trimmed();
    if (name.isEmpty()) {
        ShowMsg(QStringLiteral("'条件名称'不能为空"));
        TjEdt->setFocus();
        return false;
    }
    db::Connection &con = *CommonConnection();
    // The code is drawn inside the transaction that writes the row; the key keeps it unique.
    db::Transaction tx(con);
    // The code shown in CodeEdt is just a preview, as other rows may have been added since the
    // dialog opened. NextCode reads through the same connection, so its query belongs to this
    // transaction.
    const QString code = NextCode();
    if (code.size() > 4) {
        ShowMsg(QStringLiteral("付款条件代码已用完"));
        return false;
    }
    // Every payment-terms drop-down lists the rows of kind "付款"; a "收款" condition is one of them.
    QVariantMap p{{QStringLiteral("code"), code},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("points"), PointsEdt->text().trimmed().toDouble()}};
    // The date parameter has two meanings: the day of the month for a monthly condition, otherwise
    // the number of days, where an empty box counts as 0. Months are passed only in the monthly
    // case.
    if (monthly) {
        p.insert(QStringLiteral("date"), DayEdt->text().trimmed().toInt());
        p.insert(QStringLiteral("months"), MonthsEdt->text().trimmed().toDouble());
        con.execute(paycondition::InsertWithDaysSql(),
                    p);
    } else {
        p.insert(QStringLiteral("date"), DaysEdt->text().trimmed().toInt());
        con.execute(paycondition::InsertSql(),
                    p);
    }
    // The commit comes before accept, so an accepted dialog means the row was committed.
    tx.commit();
    accept();
    return true;
}

void TBaseData_PayConditionFrm::onFormShow()
{
    // The button gets its text here and not in the constructor, and ComposeName copies that text
    // into the name.
    AfterRb->setText(!ReceiptsByDeliveryNote() ? QStringLiteral("开票后") : QStringLiteral("送货后"));
    AfterRb->setChecked(false);
    MonthChk->setChecked(false);
    for (QLineEdit *e : {TjEdt, DaysEdt, MonthsEdt, DayEdt})
        e->clear();
    PointsEdt->setText(QStringLiteral("0"));
    if (CommonConnection())
        CodeEdt->setText(NextCode());
    TjEdt->setFocus();
}
