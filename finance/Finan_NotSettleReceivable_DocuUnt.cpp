/*
 * Lets the user replace the open amount of one receivable or payable item and sends the new figure
 * to the server. One base dialog does the work, and a constructor flag picks its wording, its
 * question and the server side; the two subclasses only fix that flag and an object name. The
 * caller sets the item's properties before showing the dialog, each showing resets the result
 * flag, and confirm() raises it once the server call has returned without an error.
 */
#include "finance/Finan_NotSettleReceivable_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "finance/Finan_NotSettleReceivable_Rules.h"
#include "platform/widgets/DateBox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFinan_OpenItemAdjust_DocuFrm::TFinan_OpenItemAdjust_DocuFrm(bool receivable, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_receivable(receivable)
{
    setWindowTitle(receivable ? QStringLiteral("未清应收") : QStringLiteral("未清应付"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(receivable ? QStringLiteral("收款金额") : QStringLiteral("付款金额"), this), 0, 0);
    MoneyEdt = new QLineEdit(this);
    MoneyEdt->setObjectName(QStringLiteral("MoneyEdt"));
    MoneyEdt->setAlignment(Qt::AlignRight);
    lay->addWidget(MoneyEdt, 0, 1);
    lay->addWidget(new QLabel(receivable ? QStringLiteral("收款日期") : QStringLiteral("付款日期"), this), 1, 0);
    DateEdt = new widgets::DateBox(this);
    DateEdt->setObjectName(QStringLiteral("DateEdt"));
    DateEdt->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdt->setCalendarPopup(true);
    lay->addWidget(DateEdt, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons, 2, 0, 1, 2);
    resize(260, 120);
    FormCreate();
    connect(OkBtn, &QPushButton::clicked, this, [this] { confirm(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

QString TFinan_OpenItemAdjust_DocuFrm::adjustAmount() const
{
    return MoneyEdt->text();
}

// Also keeps the amount as the caller gave it, because the field is then edited and the log needs
// the figure before the change.
void TFinan_OpenItemAdjust_DocuFrm::setAdjustAmount(const QString &v)
{
    MoneyEdt->setText(v);
    m_amountBefore = v.trimmed();
}

QString TFinan_OpenItemAdjust_DocuFrm::adjustDate() const
{
    return DateEdt->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void TFinan_OpenItemAdjust_DocuFrm::setAdjustDate(const QString &v)
{
    // Only the first ten characters count, so "2024-03-05 10:20:00" gives 2024-03-05. Text that is
    // no such date falls back to the login date, then to today.
    const QDate d = QDate::fromString(v.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    DateEdt->setDate(d.isValid() ? d : (LoginDate.isValid() ? LoginDate : QDate::currentDate()));
}

void TFinan_OpenItemAdjust_DocuFrm::onFormShow()
{
    // A dialog shown again must not report the result of its previous showing.
    m_adjusted = false;
}

bool TFinan_OpenItemAdjust_DocuFrm::confirm()
{
    bool number = false;
    // Only the success of the parse is used; the trimmed text itself goes to the server. Empty
    // text fails here too and keeps the dialog open.
    QLocale::c().toDouble(MoneyEdt->text().trimmed(), &number);
    if (!number) {
        ShowMsg(QStringLiteral("'金额'不能为空"));
        MoneyEdt->setFocus();
        return false;
    }
    // A "no" closes the dialog as rejected, unlike a bad amount, which leaves it open for
    // correction.
    if (m_receivable && !AskYesNo(QStringLiteral("此操作不可恢复，确定调整吗？"))) {
        done(Rejected);
        return false;
    }
    try {
        settle::AdjustOpenItem(CON(), m_receivable,
                               {m_sourceType, m_partyId, MoneyEdt->text().trimmed(), m_billNo, adjustDate(), LoginUserName});
    } catch (...) {
        // Nothing was adjusted: the dialog stays with the typed figures.
        ReportApplicationException(std::current_exception());
        return false;
    }
    // Reached only after the server call succeeded, so the flag and the log entry stand for a
    // change that was made.
    m_adjusted = true;
    WriteOperationLog((m_receivable ? QStringLiteral("未清应收款调整：") : QStringLiteral("未清应付款调整：")) + m_sourceType
                      + QLatin1Char('(') + m_billNo + QStringLiteral(")调整前未清金额为：") + m_amountBefore
                      + QStringLiteral("，调整后未清金额为：") + MoneyEdt->text().trimmed());
    if (!m_receivable)
        ShowMsg(QStringLiteral("操作成功"));
    done(Accepted);
    return true;
}

TFinan_NotSettleReceivable_DocuFrm::TFinan_NotSettleReceivable_DocuFrm(QWidget *parent) : TFinan_OpenItemAdjust_DocuFrm(true, parent)
{
    setObjectName(QStringLiteral("TFinan_NotSettleReceivable_DocuFrm"));
}

TFinan_NotPayement_DocuListRepFrm::TFinan_NotPayement_DocuListRepFrm(QWidget *parent) : TFinan_OpenItemAdjust_DocuFrm(false, parent)
{
    setObjectName(QStringLiteral("TFinan_NotPayement_DocuListRepFrm"));
}
